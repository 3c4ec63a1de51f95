#include "Settings.h"

#include "platform/SettingsStore.h"

namespace dravenholt {

Settings::Settings(SettingsStore& store)
    : m_store(store)
{
}

QString Settings::ReadSetting(const QString& key, const QString& defaultValue) const noexcept
{
    return m_store.Value(key).value_or(defaultValue);
}

void Settings::WriteSetting(const QString& key, const QString& value)
{
    m_store.SetValue(key, value);
}

} // namespace dravenholt
