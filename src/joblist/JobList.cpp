#include "JobList.h"

#include "platform/ListView.h"

namespace dravenholt {

void AddJobListColumn(ListView& list) noexcept
{
    list.AddColumn(JobListColumnHeader());
}

void SetJobListColumnWidth(ListView& list)
{
    list.SetColumnWidth(1, JobListColumnTwips);
}

void PrepareJobList(ListView& list)
{
    AddJobListColumn(list);
    SetJobListColumnWidth(list);
}

bool ContainsEntry(const ListView& list, const QString& text)
{
    const qint32 count = list.EntryCount();
    for (qint32 position = 1; position <= count; ++position) {
        if (list.EntryText(position) == text)
            return true;
    }
    return false;
}

} // namespace dravenholt
