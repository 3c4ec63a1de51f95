#include "UnnamableReport.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace dravenholt {

void ReportUnnamable(Dialogs& dialogs, const QString& title, const QStringList& names,
                     PathForm form)
{
    if (names.isEmpty())
        return;
    constexpr qsizetype shownAtMost = 20;
    QStringList lines;
    for (const QString& name : names.first(std::min(names.size(), shownAtMost))) {
        lines << (name.endsWith(form.separator)
                      ? name + QStringLiteral(" (a folder: the files in it were not added)")
                      : name);
    }
    if (names.size() > shownAtMost)
        lines << QStringLiteral("... and %1 more").arg(names.size() - shownAtMost);
    dialogs.ShowMessage(
        QStringLiteral("These names are not valid UTF-8 text, so the program cannot name them to "
                       "the office; they were not added. Rename them to print them.\r\n\r\n") +
            lines.join(QStringLiteral("\r\n")),
        title, MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace dravenholt
