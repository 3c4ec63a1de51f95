#pragma once

#include "platform/DefaultPrinterJournal.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace dravenholt {

// The records of this copy and of others, in memory.
class FakeJournal final : public DefaultPrinterJournal {
public:
    void Record(const DefaultPrinterSwitch& change) override;
    void Remove() noexcept override { own.reset(); }
    QList<DefaultPrinterSwitch> OfRunningCopies() const override { return running; }
    QList<Leftover> LeftByEndedCopies() const override;
    void Forget(const QString& key) noexcept override { ended.remove(key); }

    std::optional<DefaultPrinterSwitch> own;
    QList<DefaultPrinterSwitch> history;
    QList<DefaultPrinterSwitch> running;
    QMap<QString, DefaultPrinterSwitch> ended;
};

} // namespace dravenholt
