#pragma once

#include "platform/SettingsStore.h"

#include <memory>

class QSettings;

namespace dravenholt {

// QSettings in the native format at a location the system's services give: an INI file on
// Linux, a registry key on Windows; the values in one section (group) of it. No value is cached
// in the program.
class QtSettingsStore final : public SettingsStore {
public:
    // The user's INI file of an application: application.conf in the user's config folder
    // (XDG_CONFIG_HOME, else ~/.config), where QSettings keeps an application's user settings.
    static QString ConfigFile(const QString& application);
    // The registry key where values stored by application and section conventionally live:
    // HKEY_CURRENT_USER\Software\VB and VBA Program Settings\application.
    static QString RegistryKey(const QString& application);

    QtSettingsStore(QString location, QString section);

    std::optional<QString> Value(const QString& key) const noexcept override;
    void SetValue(const QString& key, const QString& value) override;

private:
    std::unique_ptr<QSettings> Open() const;

    QString m_location;
    QString m_section;
};

} // namespace dravenholt
