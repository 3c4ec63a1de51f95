#include "AddAllFiles.h"

#include "FolderScan.h"
#include "UnnamableReport.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/WindowCursor.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathText.h"
#include "shell/Settings.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

namespace dravenholt {

AddAllFiles::AddAllFiles(AddAllFilesServices services)
    : m_services(services)
{
}

void AddAllFiles::AddFolderTree()
{
    // Steps, as a report numbers them: 100 the extension asked and stored, 334 the folder
    // stored, 116 the scan.
    auto& s = m_services;
    Trap trap(s.report, Tags::AddFolderClick());

    QString extension;
    trap.Run(100, [&] {
        extension = s.dialogs.InputBox(
            Prompt(), s.title.Text(),
            s.settings.ReadSetting(SettingKeys::Extension(), QStringLiteral("ods")));
        if (!extension.isEmpty())
            s.settings.WriteSetting(SettingKeys::Extension(), extension);
    });
    if (extension.isEmpty())
        return;

    m_lastFolder = s.settings.ReadSetting(SettingKeys::LastFolder(), QString());
    const QString chosen = s.dialogs.ChooseFolder(FolderTitle(), m_lastFolder);
    if (chosen.isEmpty())
        return;
    m_lastFolder = chosen;
    trap.Run(334, [&] { s.settings.WriteSetting(SettingKeys::LastFolder(), m_lastFolder); });

    s.cursor.SetShape(CursorShape::Hourglass);
    ScanResult folders{{AsFolder(chosen, s.fileSystem.Form())}, {}};
    trap.Run(116, [&] { folders = s.scan.Folders(folders.paths, true); });
    if (s.events.ProgramEnding())
        return; // the window was closed during the scan
    // The matching files of each folder, in the order the folders were found.
    const ScanResult files = s.scan.FilesToAdd(folders.paths, QStringLiteral("*.") + extension);
    for (const QString& path : files.paths)
        s.list.AppendEntry(path);
    s.cursor.SetShape(CursorShape::Standard);
    ReportUnnamable(s.dialogs, s.title.Text(), folders.unnamable + files.unnamable,
                    s.fileSystem.Form());
}

} // namespace dravenholt
