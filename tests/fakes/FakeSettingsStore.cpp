#include "FakeSettingsStore.h"

#include "platform/Failure.h"

namespace dravenholt {

std::optional<QString> FakeSettingsStore::Value(const QString& key) const noexcept
{
    if (!values.contains(key))
        return std::nullopt;
    return values.value(key);
}

void FakeSettingsStore::SetValue(const QString& key, const QString& value)
{
    if (refuseWrites)
        throw Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
    values.insert(key, value);
    writes << key;
}

} // namespace dravenholt
