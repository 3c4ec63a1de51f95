#pragma once

#include <QString>

namespace dravenholt {

class SettingsStore;

// The keys are the names stored settings already hold: they never change with the code's names.
namespace SettingKeys {
// The printer chosen in the combo box, by its index.
inline QString ChosenPrinter()
{
    return QStringLiteral("Combo1");
}
inline QString Extension()
{
    return QStringLiteral("Extension");
}
inline QString LastFolder()
{
    return QStringLiteral("LastFolder");
}
inline QString Snapshot()
{
    return QStringLiteral("Snapshot");
}
} // namespace SettingKeys

// The program's values in the per-user store. Nothing is cached; values are used as read.
class Settings final {
public:
    static QString ApplicationName() { return QStringLiteral("Kestrivel"); }
    static QString SectionName() { return QStringLiteral("Dravenholt"); }

    explicit Settings(SettingsStore& store);

    // The stored text when the key exists, even when empty; otherwise the default.
    QString ReadSetting(const QString& key, const QString& defaultValue) const noexcept;
    // Stored at once; a refused write throws to the caller's trap.
    void WriteSetting(const QString& key, const QString& value);

private:
    SettingsStore& m_store;
};

} // namespace dravenholt
