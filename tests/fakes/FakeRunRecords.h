#pragma once

#include "platform/RunRecords.h"

#include <QList>

namespace dravenholt {

// Each run's record, in memory.
class FakeRunRecords final : public RunRecords {
public:
    void Keep(const QStringList& lines) override { kept << lines; }

    QList<QStringList> kept;
};

} // namespace dravenholt
