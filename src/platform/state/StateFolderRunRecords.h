#pragma once

#include "platform/RunRecords.h"

#include <QString>

namespace dravenholt {

// Each run's record a text file of its own in a folder of the user's state folder
// (~/.local/state/dravenholt/runs, %LOCALAPPDATA%\Dravenholt\runs on Windows), named after the
// moment the run ended, so that the names sort by age; the newest KeptRecords stay. Only real
// folders of the user's own are used, and only the program's own records are pruned.
class StateFolderRunRecords final : public RunRecords {
public:
    static constexpr int KeptRecords = 20;

    explicit StateFolderRunRecords(QString folder);

    void Keep(const QStringList& lines) override;

private:
    QString m_folder;
};

} // namespace dravenholt
