#include "AddFiles.h"

#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathText.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

namespace dravenholt {

AddFiles::AddFiles(ListView& list, Dialogs& dialogs, const FileSystem& fileSystem,
                   ErrorReport& report, const ApplicationTitle& title)
    : m_list(list)
    , m_dialogs(dialogs)
    , m_fileSystem(fileSystem)
    , m_report(report)
    , m_title(title)
{
}

// Steps, as a report numbers them: 112 the chooser, 122 the one file chosen added as the
// chooser gave it, 140 each of several files joined to their folder and added.
void AddFiles::AddChosenFiles()
{
    Trap trap(m_report, Tags::AddFilesClick());
    QString answer;
    bool tooMany = false;
    trap.Run(112, [&] {
        try {
            answer = m_dialogs.OpenFiles(Title(), Filter());
        } catch (const Failure& failure) {
            if (failure.code() != FailureCode::ChooserBufferTooSmall)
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
    if (answer.isEmpty())
        return;
    const QStringList parts = answer.split(QChar(u'\0'));
    if (parts.size() == 1) {
        trap.Run(122, [&] { m_list.AppendEntry(parts.first()); });
        return;
    }
    const PathForm form = m_fileSystem.Form();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        trap.Run(140, [&] {
            m_list.AppendEntry(
                CollapseSeparators(JoinPath(parts.first(), parts.at(i), form), form));
        });
    }
}

} // namespace dravenholt
