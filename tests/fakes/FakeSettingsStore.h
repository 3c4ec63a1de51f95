#pragma once

#include "platform/Failure.h"
#include "platform/SettingsStore.h"

#include <QMap>
#include <QStringList>

namespace dravenholt {

class FakeSettingsStore final : public SettingsStore {
public:
    std::optional<QString> Value(const QString& key) const noexcept override
    {
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    void SetValue(const QString& key, const QString& value) override
    {
        if (refuseWrites)
            throw Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
        values.insert(key, value);
        writes << key;
    }

    QMap<QString, QString> values;
    QStringList writes;
    bool refuseWrites = false;
};

} // namespace dravenholt
