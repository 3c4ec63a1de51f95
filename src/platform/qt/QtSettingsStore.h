#pragma once

#include "platform/SettingsStore.h"

#include <memory>

class QSettings;

namespace dravenholt {

// QSettings in the native format and user scope: application "Kestrivel", section "Dravenholt"
// (on Linux ~/.config/Kestrivel.conf, group [Dravenholt]; on Windows the registry key
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Kestrivel\Dravenholt, where values
// stored by application and section conventionally live). No value is cached in the program.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore(QString application, QString section);

    std::optional<QString> Value(const QString& key) const noexcept override;
    void SetValue(const QString& key, const QString& value) override;

private:
    std::unique_ptr<QSettings> Open() const;

    QString m_application;
    QString m_section;
};

} // namespace dravenholt
