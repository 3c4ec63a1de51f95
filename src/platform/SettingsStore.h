#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace dravenholt {

// The per-user store. A missing key and an empty value are different answers; every read goes
// to the store and every write reaches it at once, so two running copies see each other's values.
class SettingsStore {
public:
    SettingsStore() = default;
    virtual ~SettingsStore() = default;
    Q_DISABLE_COPY_MOVE(SettingsStore)

    // Nothing when the key holds no value or the store cannot be read.
    virtual std::optional<QString> Value(const QString& key) const noexcept = 0;
    // Throws Failure when the store refuses the write.
    virtual void SetValue(const QString& key, const QString& value) = 0;
};

} // namespace dravenholt
