#include "Samples.h"

#include "joblist/FolderScan.h"
#include "joblist/JobList.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "shell/ApplicationTitle.h"
#include "shell/PathExists.h"
#include "shell/PathText.h"
#include "shell/Scramble.h"
#include "shell/Settings.h"

namespace dravenholt {

Samples::Samples(SampleServices services)
    : m_services(std::move(services))
{
}

QString Samples::SampleFolder() const
{
    return JoinPath(m_services.programFolder, QStringLiteral("Samples"),
                    m_services.fileSystem.Form());
}

void Samples::RecordSampleFiles(FolderScan& scan)
{
    const QString list =
        scan.MatchingFiles(SampleFolder(), QStringLiteral("*.*")).paths.join(QLatin1Char('|'));
    m_services.settings.WriteSetting(
        SettingKeys::Snapshot(),
        ScrambleText(list, SampleKey(), m_services.codePage, &m_services.events));
}

void Samples::LoadSampleFiles(ListView& list)
{
    // A missing setting names no file at all.
    const QString stored = m_services.settings.ReadSetting(SettingKeys::Snapshot(), QString());
    const QString paths =
        UnscrambleText(stored, SampleKey(), m_services.codePage, &m_services.events);
    const QStringList entries = paths.isEmpty() ? QStringList() : paths.split(QLatin1Char('|'));
    for (const QString& path : entries) {
        if (PathExists(m_services.fileSystem, path) && !ContainsEntry(list, path))
            list.AppendEntry(path);
    }
    if (m_services.dialogs.ShowMessage(OpenFolderQuestion(), m_services.title.Text(),
                                       MessageButtons::YesNo,
                                       MessageIcon::None) == MessageAnswer::Yes)
        m_services.desktop.OpenFolder(AsFolder(SampleFolder(), m_services.fileSystem.Form()));
}

} // namespace dravenholt
