#pragma once

#include "platform/Failure.h"
#include "platform/RunRecords.h"

#include <QList>

#include <optional>

namespace dravenholt {

// Each run's record, in memory.
class FakeRunRecords final : public RunRecords {
public:
    void Keep(const QStringList& lines) override
    {
        if (refusal)
            throw *refusal;
        kept << lines;
    }

    QList<QStringList> kept;
    std::optional<Failure> refusal; // why no record can be kept, when none can
};

} // namespace dravenholt
