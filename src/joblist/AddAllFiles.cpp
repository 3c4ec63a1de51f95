#include "AddAllFiles.h"

#include "AddFolder.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/WindowCursor.h"
#include "shell/ApplicationTitle.h"
#include "shell/Settings.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

namespace dravenholt {

namespace {
constexpr quint32 HiddenArchive = FileAttribute::Hidden | FileAttribute::Archive;
}

void AppendFolderFiles(const QStringList& folders, const QString& pattern, AddFolder& scan,
                       const FileSystem& fileSystem, ListView& list)
{
    for (QString d : folders) {
        d.chop(1);
        for (const QString& name : scan.ListFolderFiles(d, pattern)) {
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = d + QLatin1Char('/') + name;
            if (scan.IsExistingFile(path) && fileSystem.Attributes(path) != HiddenArchive)
                list.AppendEntry(CollapseDoubledSeparators(path));
        }
    }
}

AddAllFiles::AddAllFiles(AddAllFilesServices services)
    : m_services(services)
{
}

void AddAllFiles::AddFolderTree()
{
    auto& s = m_services;
    Trap trap(s.report, Tags::PushButton4Click());

    QString extension;
    trap.Run(100, [&] {
        extension = s.dialogs.InputBox(
            Prompt(), s.title.Text(),
            s.settings.ReadSetting(SettingKeys::Extension(), QStringLiteral("ods")));
        if (!extension.isEmpty())
            s.settings.WriteSetting(SettingKeys::Extension(), extension);
    });
    if (extension.isEmpty()) // 102
        return;

    QString chosen;
    trap.Run(104, [&] {
        m_lastFolder = s.settings.ReadSetting(SettingKeys::LastFolder(), QString());
        chosen = s.folders.ChooseFolder(FolderTitle(), m_lastFolder);
    });
    if (chosen.isEmpty()) // 106
        return;
    m_lastFolder = chosen; // 333
    trap.Run(334, [&] { s.settings.WriteSetting(SettingKeys::LastFolder(), m_lastFolder); });

    s.folders.TakeUnnamable(); // what an ended scan left
    trap.Run(112, [&] { s.cursor.SetShape(CursorShape::Hourglass); });
    QStringList folders{chosen + QLatin1Char('/')}; // 114
    trap.Run(116, [&] { s.folders.AddSubfolders(folders, true); });
    if (s.events.ProgramEnding())
        return; // the window was closed during the scan
    // 118 to 132: the matching files of each folder, in the order the folders were found.
    AppendFolderFiles(folders, QStringLiteral("*.") + extension, s.folders, s.fileSystem, s.list);
    trap.Run(136, [&] { s.cursor.SetShape(CursorShape::Standard); });
    ReportUnnamable(s.dialogs, s.title.Text(), s.folders.TakeUnnamable());
}

} // namespace dravenholt
