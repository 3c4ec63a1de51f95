#pragma once

#include <QStringList>

namespace dravenholt {
class ListView;
}

namespace dravenholt::testing {

// The text of every entry of a job list, first to last.
QStringList EntryTexts(const ListView& list);

} // namespace dravenholt::testing
