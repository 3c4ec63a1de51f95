#include "AddFiles.h"

#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathText.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace dravenholt {

AddFiles::AddFiles(ListView& list, Dialogs& dialogs, ErrorReport& report,
                   const ApplicationTitle& title)
    : m_list(list)
    , m_dialogs(dialogs)
    , m_report(report)
    , m_title(title)
{
}

qsizetype AddFiles::AnswerLength(const QStringList& files)
{
    if (files.size() <= 1)
        return files.isEmpty() ? 0 : files.first().size();
    // The folder they all lie in, then each file's path below it, each after a NUL: files
    // typed as full paths from several folders keep their own folder.
    QString folder = QFileInfo(files.first()).absolutePath();
    const auto below = [&](const QString& file) {
        return file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder
                                                                 : folder + QLatin1Char('/'));
    };
    while (folder != QStringLiteral("/") && !std::all_of(files.cbegin(), files.cend(), below))
        folder = QFileInfo(folder).absolutePath();
    qsizetype length = folder.size();
    for (const QString& file : files)
        length += 1 + QDir(folder).relativeFilePath(file).size();
    return length;
}

// Steps, as a report numbers them: 112 the chooser, 122 the one file chosen added as the
// chooser gave it, 140 each of several files added.
void AddFiles::AddChosenFiles()
{
    Trap trap(m_report, Tags::PushButton1Click());
    QStringList chosen;
    trap.Run(112, [&] { chosen = m_dialogs.OpenFiles(Title(), Filter()); });
    if (AnswerLength(chosen) > BufferCapacity) {
        // Its own message, not the error report; nothing was added.
        m_dialogs.ShowMessage(TooManyFilesText(), m_title.Text(), MessageButtons::Ok,
                              MessageIcon::None);
        return;
    }
    if (chosen.isEmpty())
        return;
    if (chosen.size() == 1) {
        trap.Run(122, [&] { m_list.AppendEntry(chosen.first()); });
        return;
    }
    for (const QString& path : std::as_const(chosen))
        trap.Run(140, [&] { m_list.AppendEntry(CollapseDoubledSeparators(path)); });
}

} // namespace dravenholt
