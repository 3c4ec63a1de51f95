#include "Samples.h"

#include "ApplicationTitle.h"
#include "PathExists.h"
#include "Settings.h"
#include "joblist/AddFolder.h"
#include "joblist/JobList.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/ListView.h"

namespace dravenholt {

namespace {

// The key's letters as codes; an empty key shifts nothing.
QByteArray KeyCodes(const QString& key)
{
    QByteArray codes = key.toLatin1();
    return codes.isEmpty() ? QByteArray(1, '\0') : codes;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key, EventPump* events)
{
    const QByteArray bytes = text.toUtf8();
    const QByteArray codes = KeyCodes(key);
    QString result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        int v = uchar(bytes.at(i)) + uchar(codes.at(i % codes.size()));
        if (v >= 256)
            v -= 255;
        result.append(QChar(char16_t(v)));
        if (events)
            events->ProcessPendingEvents();
    }
    return result;
}

QString UnscrambleText(const QString& text, const QString& key, EventPump* events)
{
    const QByteArray codes = KeyCodes(key);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        int v = int(text.at(i).unicode() & 0xFF) - uchar(codes.at(i % codes.size()));
        if (v <= 0)
            v += 255;
        bytes.append(char(v));
        if (events)
            events->ProcessPendingEvents();
    }
    return QString::fromUtf8(bytes);
}

Samples::Samples(SampleServices services)
    : m_services(std::move(services))
{
}

void Samples::RecordSampleFiles(AddFolder& folders)
{
    QString list;
    for (const QString& name : folders.ListFolderFiles(SampleFolder(), QStringLiteral("*.*")))
        list += SampleFolder() + QLatin1Char('/') + name + QLatin1Char('|');
    list.chop(1);
    m_services.settings.WriteSetting(SettingKeys::Snapshot(),
                                     ScrambleText(list, SampleKey(), &m_services.events));
}

void Samples::LoadSampleFiles(ListView& list)
{
    // A missing setting names no file at all.
    const QString stored = m_services.settings.ReadSetting(SettingKeys::Snapshot(), QString());
    const QString paths = UnscrambleText(stored, SampleKey(), &m_services.events);
    const QStringList entries = paths.isEmpty() ? QStringList() : paths.split(QLatin1Char('|'));
    for (const QString& path : entries) {
        if (PathExists(m_services.fileSystem, path) && !ContainsEntry(list, path))
            list.AppendEntry(path);
    }
    if (m_services.dialogs.ShowMessage(OpenFolderQuestion(), m_services.title.Text(),
                                       MessageButtons::YesNo,
                                       MessageIcon::None) == MessageAnswer::Yes)
        m_services.desktop.OpenFolder(SampleFolder() + QLatin1Char('/'));
}

} // namespace dravenholt
