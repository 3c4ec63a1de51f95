#pragma once

#include <QString>

namespace dravenholt {

class ListView;

inline QString JobListColumnHeader()
{
    return QStringLiteral("Calc File(s)");
}
inline constexpr int JobListColumnTwips = 6500;
inline QString JobListHint()
{
    return QStringLiteral(
        "Drag and drop files here. Double-click item to remove it. Move | line to "
        "right and out of window to reveal full names.");
}

// The list's one column, in the two steps the start-up numbers separately.
void AddJobListColumn(ListView& list) noexcept;
void SetJobListColumnWidth(ListView& list);
void PrepareJobList(ListView& list);

// True when some entry's text equals the text exactly (case-sensitive, no normalising).
bool ContainsEntry(const ListView& list, const QString& text);

} // namespace dravenholt
