#pragma once

#include <QStringList>
#include <QtGlobal>

namespace dravenholt {

// Where the program keeps a short record of each print run, for the user to read afterwards:
// one line per file. Only the newest records are kept.
class RunRecords {
public:
    RunRecords() = default;
    virtual ~RunRecords() = default;
    Q_DISABLE_COPY_MOVE(RunRecords)

    // Keeps the record of one run and prunes the oldest. Throws Failure when it cannot be kept.
    virtual void Keep(const QStringList& lines) = 0;
};

} // namespace dravenholt
