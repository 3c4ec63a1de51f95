#pragma once

#include "platform/DefaultPrinterJournal.h"

#include <QMap>

#include <optional>

namespace dravenholt {

// The records of this copy and of others, in memory.
class FakeJournal final : public DefaultPrinterJournal {
public:
    void Record(const DefaultPrinterSwitch& change) override
    {
        own = change;
        history << change;
    }
    void Remove() noexcept override { own.reset(); }
    QList<DefaultPrinterSwitch> OfRunningCopies() const override { return running; }
    QList<Leftover> LeftByEndedCopies() const override
    {
        QList<Leftover> leftovers;
        for (auto it = ended.cbegin(); it != ended.cend(); ++it)
            leftovers.append({it.key(), it.value()});
        return leftovers;
    }
    void Forget(const QString& key) noexcept override { ended.remove(key); }

    std::optional<DefaultPrinterSwitch> own;
    QList<DefaultPrinterSwitch> history;
    QList<DefaultPrinterSwitch> running;
    QMap<QString, DefaultPrinterSwitch> ended;
};

} // namespace dravenholt
