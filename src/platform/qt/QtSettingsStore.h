#pragma once

#include "platform/SettingsStore.h"

namespace dravenholt {

// QSettings in the native format and user scope: application "Kestrivel", section "Dravenholt"
// (on Linux ~/.config/Kestrivel.conf, group [Dravenholt]). No value is cached in the program.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore(QString application, QString section);

    std::optional<QString> Value(const QString& key) const noexcept override;
    void SetValue(const QString& key, const QString& value) override;

private:
    QString m_application;
    QString m_section;
};

} // namespace dravenholt
