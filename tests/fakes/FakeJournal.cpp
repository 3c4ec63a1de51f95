#include "FakeJournal.h"

namespace dravenholt {

void FakeJournal::Record(const DefaultPrinterSwitch& change)
{
    own = change;
    history << change;
}

QList<DefaultPrinterJournal::Leftover> FakeJournal::LeftByEndedCopies() const
{
    QList<Leftover> leftovers;
    for (auto it = ended.cbegin(); it != ended.cend(); ++it)
        leftovers.append({it.key(), it.value()});
    return leftovers;
}

} // namespace dravenholt
