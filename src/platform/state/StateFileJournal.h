#pragma once

#include "platform/DefaultPrinterJournal.h"

namespace dravenholt {

class CopySlot;

// One small file per running copy in the slot's folder (the user's state folder, StateFolder.h),
// named after the copy's slot;
// a copy is running while it holds its slot. The settings store is not used: it keeps the user's
// choices only.
class StateFileJournal final : public DefaultPrinterJournal {
public:
    explicit StateFileJournal(const CopySlot& slot);

    void Record(const DefaultPrinterSwitch& change) override;
    void Remove() noexcept override;
    QList<DefaultPrinterSwitch> OfRunningCopies() const override;
    QList<Leftover> LeftByEndedCopies() const override;
    void Forget(const QString& key) noexcept override;

private:
    struct Entry {
        QString file;
        bool running = false;
        bool own = false;
    };
    QList<Entry> Entries() const;
    QString OwnFile() const;

    const CopySlot& m_slot;
    bool m_recorded = false; // a record of this slot written before this process is a leftover
};

} // namespace dravenholt
