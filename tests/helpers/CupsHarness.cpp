#include "CupsHarness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace dravenholt::testing {

namespace {

bool WriteFile(const QString& path, const QString& text, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    file.close();
    return file.setPermissions(permissions);
}

} // namespace

CupsHarness::CupsHarness()
{
    m_dir.setAutoRemove(true);
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock"))));
    qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

CupsHarness::~CupsHarness()
{
    Stop();
}

QString CupsHarness::Start(const QString& moreConfiguration)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir dir(m_dir.path());
    for (const char* sub :
         {"spool", "cache", "state", "log", "tmp", "home", "queues", "serverbin/backend"})
        dir.mkpath(QString::fromLatin1(sub));
    for (const char* link : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"}) {
        QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(link),
                    dir.filePath(QStringLiteral("serverbin/") + QString::fromLatin1(link)));
    }
    // Mode 0700 makes cupsd run the backend as root, which may write into this folder.
    const QString backend = dir.filePath(QStringLiteral("serverbin/backend/dravenholt"));
    QFile::copy(QStringLiteral(DRAVENHOLT_TEST_BACKEND), backend);
    QFile::setPermissions(backend,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const bool root = ::getuid() == 0;
    const QString user =
        root ? QStringLiteral("lp") : qEnvironmentVariable("USER", QStringLiteral("nobody"));
    const QString group = root ? QStringLiteral("lp") : user;
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QString cupsd =
        QStringLiteral(
            "Listen %1/cups.sock\nLogLevel warn\nBrowsing No\nWebInterface No\n"
            "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
            .arg(m_dir.path()) +
        moreConfiguration;
    const QString files =
        QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                       "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                       "PageLog %1/log/page_log\nDataDir /usr/share/cups\nServerBin %1/serverbin\n"
                       "User %2\nGroup %3\n")
            .arg(m_dir.path(), user, group);
    if (!WriteFile(dir.filePath(QStringLiteral("cupsd.conf")), cupsd, readable) ||
        !WriteFile(dir.filePath(QStringLiteral("cups-files.conf")), files, readable))
        return QStringLiteral("cannot write the configuration");

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd->start(QStringLiteral("/usr/sbin/cupsd"),
                   {QStringLiteral("-f"), QStringLiteral("-c"),
                    dir.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                    dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd->waitForStarted(10000))
        return QStringLiteral("cupsd does not start: ") + m_cupsd->errorString();
    const QDeadlineTimer deadline(20000);
    while (!Run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
                .contains(QStringLiteral("is running"))) {
        if (deadline.hasExpired() || m_cupsd->state() == QProcess::NotRunning)
            return QStringLiteral("cupsd is not answering: ") +
                   QString::fromLocal8Bit(m_cupsd->readAll());
        QThread::msleep(20);
    }
    return {};
}

void CupsHarness::Stop()
{
    if (!m_cupsd)
        return;
    m_cupsd->terminate();
    if (!m_cupsd->waitForFinished(10000)) {
        m_cupsd->kill();
        m_cupsd->waitForFinished(5000);
    }
    m_cupsd.reset();
}

QString CupsHarness::AddQueue(const QString& name)
{
    return Run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("dravenholt:%1/queues/%2").arg(m_dir.path(), name),
                QStringLiteral("-m"), QStringLiteral("raw")});
}

QString CupsHarness::RemoveQueue(const QString& name)
{
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

QString CupsHarness::SetDefault(const QString& name)
{
    return Run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), name});
}

QString CupsHarness::SetServerDefault(const QString& name)
{
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

QString CupsHarness::SetAccepting(const QString& name, bool accepting)
{
    if (accepting)
        return Run(QStringLiteral("cupsaccept"), {name});
    return Run(QStringLiteral("cupsreject"),
               {QStringLiteral("-r"), QStringLiteral("out of paper"), name});
}

QList<CupsHarness::Job> CupsHarness::Jobs(const QString& queue) const
{
    QList<Job> jobs;
    const QDir folder(m_dir.filePath(QStringLiteral("queues/") + queue));
    for (const QString& name : folder.entryList({QStringLiteral("*.data")}, QDir::Files)) {
        Job job;
        job.id = name.section(QLatin1Char('.'), 0, 0).toInt();
        job.dataFile = folder.filePath(name);
        QFile meta(folder.filePath(QString::number(job.id) + QStringLiteral(".meta")));
        if (meta.open(QIODevice::ReadOnly))
            job.meta = QString::fromUtf8(meta.readAll());
        jobs.append(job);
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return jobs;
}

bool CupsHarness::WaitForJobs(const QString& queue, int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (Jobs(queue).size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString CupsHarness::Run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("%1 did not finish").arg(program);
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace dravenholt::testing
