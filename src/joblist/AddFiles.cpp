#include "AddFiles.h"

#include "AddFolder.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "shell/ApplicationTitle.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

namespace dravenholt {

AddFiles::AddFiles(ListView& list, Dialogs& dialogs, ErrorReport& report,
                   const ApplicationTitle& title)
    : m_list(list)
    , m_dialogs(dialogs)
    , m_report(report)
    , m_title(title)
{
}

void AddFiles::PushButton1_Click()
{
    Trap trap(m_report, Tags::PushButton1Click());
    QString fileName;
    QString title;
    QString filter;
    trap.Run(104, [&] { fileName.clear(); });
    trap.Run(106, [] { /* the chooser's flags: multiple choice is what matters here */ });
    trap.Run(108, [&] { title = Title(); });
    trap.Run(110, [&] { filter = Filter(); });

    bool tooMany = false;
    trap.Run(112, [&] {
        try {
            fileName = m_dialogs.OpenFiles(title, filter, BufferCapacity);
        } catch (const Failure& failure) {
            if (failure.code() != FileDialogError::BufferTooSmall)
                throw;
            tooMany = true;
        }
    });
    if (tooMany) {
        // Its own message, not the error report; nothing was added.
        m_dialogs.ShowMessage(TooManyFilesText(), m_title.Text(), MessageButtons::Ok,
                              MessageIcon::None);
        return;
    }
    if (trap.Test(114, [&] { return fileName.isEmpty(); }))
        return;

    QStringList parts;
    trap.Run(116, [&] { parts = fileName.split(QChar(u'\0')); });
    if (trap.Test(118, [&] { return parts.size() == 1; })) {
        QString path;
        trap.Run(120, [&] { path = parts.value(0); });
        trap.Run(122, [&] { m_list.AppendEntry(path); });
        return;
    }
    if (trap.Test(124, [&] { return parts.size() - 1 < 1; }))
        return;
    qsizetype first = 0;
    qsizetype last = -1;
    trap.Run(126, [&] { first = 1; });
    trap.Run(128, [&] { last = parts.size() - 1; });
    for (qsizetype i = first; i <= last; ++i) { // 134
        QString path;
        trap.Run(136, [&] { path = parts.at(0) + QLatin1Char('/') + parts.at(i); });
        trap.Run(138, [&] { path = CollapseBackslashes(path); });
        trap.Run(140, [&] { m_list.AppendEntry(path); });
    }
}

} // namespace dravenholt
