#pragma once

#include "platform/SettingsStore.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace dravenholt {

// The settings in memory, with the key of every write.
class FakeSettingsStore final : public SettingsStore {
public:
    std::optional<QString> Value(const QString& key) const noexcept override;
    void SetValue(const QString& key, const QString& value) override;

    QMap<QString, QString> values;
    QStringList writes;
    bool refuseWrites = false;
};

} // namespace dravenholt
