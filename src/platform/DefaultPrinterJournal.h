#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace dravenholt {

// What a print run changed: the user's own default printer before the run (empty when the user
// had none) and the printer the run made the default.
struct DefaultPrinterSwitch {
    QString previous;
    QString chosen;

    bool operator==(const DefaultPrinterSwitch&) const = default;
};

// Where a running copy of the program notes the default printer it switched, so the switch can
// be undone after the copy was killed, and so copies that print at the same time agree on what
// the user's default was. One record per running copy.
class DefaultPrinterJournal {
public:
    // A record left by a copy that ended without putting the default back.
    struct Leftover {
        QString key;
        DefaultPrinterSwitch change;
    };

    DefaultPrinterJournal() = default;
    virtual ~DefaultPrinterJournal() = default;
    Q_DISABLE_COPY_MOVE(DefaultPrinterJournal)

    // This copy's record, written through to the disk. Throws Failure when it cannot be whole;
    // a record that is not whole counts as none everywhere.
    virtual void Record(const DefaultPrinterSwitch& change) = 0;
    // Removes this copy's record; nothing when there is none.
    virtual void Remove() noexcept = 0;
    // The records of the other copies that are running now, the oldest first. Throws Failure
    // when a record cannot be read.
    virtual QList<DefaultPrinterSwitch> OfRunningCopies() const = 0;
    // The records of copies that ended without removing theirs. Throws Failure when a record
    // cannot be read.
    virtual QList<Leftover> LeftByEndedCopies() const = 0;
    // Removes an ended copy's record; nothing when it is gone already.
    virtual void Forget(const QString& key) noexcept = 0;
};

} // namespace dravenholt
