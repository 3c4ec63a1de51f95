#include "EntryTexts.h"

#include "platform/ListView.h"

namespace dravenholt::testing {

QStringList EntryTexts(const ListView& list)
{
    QStringList texts;
    for (qint32 position = 1; position <= list.EntryCount(); ++position)
        texts << list.EntryText(position);
    return texts;
}

} // namespace dravenholt::testing
