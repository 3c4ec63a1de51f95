#include "Office.h"

#include "Strings.h"
#include "platform/Failure.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/ucb/UniversalContentBroker.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <csignal>

#include <dlfcn.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dravenholt::uno {

using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// The office's program or libraries are not there.
[[noreturn]] void CannotStart(const QString& why)
{
    throw Failure(FailureCode::CannotCreateObject,
                  QStringLiteral("The office suite cannot be started: %1").arg(why));
}

// The office is there and was started, but it did not come up.
[[noreturn]] void DidNotStart(const QString& why)
{
    throw Failure(FailureCode::OfficeNotStarted,
                  QStringLiteral("The office suite did not start: %1").arg(why));
}

// The bootstrap file written beside this module at build time.
QString BootstrapIni()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&BootstrapIni), &info) == 0 || !info.dli_fname)
        CannotStart(QStringLiteral("the module cannot find its own folder"));
    const QFileInfo module(QString::fromLocal8Bit(info.dli_fname));
    return QUrl::fromLocalFile(module.absolutePath() + QStringLiteral("/dravenholt-uno.ini"))
        .toString(QUrl::FullyEncoded);
}

} // namespace

Office::Office(UnoOptions options)
    : m_options(std::move(options))
{
    // A write to the pipe of an office that just went away must be a failed call, not the end
    // of the program.
    ::signal(SIGPIPE, SIG_IGN);
    try {
        m_local = cppu::defaultBootstrap_InitialComponentContext(ToUno(BootstrapIni()));
    } catch (const css::uno::Exception& error) {
        CannotStart(FromUno(error.Message));
    }
}

Office::~Office()
{
    Terminate();
}

css::uno::Reference<css::lang::XMultiComponentFactory> Office::ServiceManager()
{
    for (int attempt = 1;; ++attempt) {
        if (!m_remote.is()) {
            if (!TryConnect())
                Start();
            // Also for an office found on this copy's pipe, which an older copy may have started.
            KeepToLocalContent();
        }
        try {
            return m_remote->getServiceManager();
        } catch (const css::uno::Exception& error) {
            // The office went away since the last call (this round trip is the one that
            // tells): reach it again, or start a new one, once.
            m_remote.clear();
            if (attempt == 2)
                DidNotStart(FromUno(error.Message));
        }
    }
}

bool Office::Connected()
{
    if (!m_remote.is())
        return false;
    try {
        // One round trip tells a live bridge from one whose office went away.
        return m_remote->getServiceManager().is();
    } catch (const css::uno::Exception&) {
        m_remote.clear();
        return false;
    }
}

bool Office::TryConnect()
{
    try {
        const auto resolver = css::bridge::UnoUrlResolver::create(m_local);
        const Reference<css::uno::XComponentContext> remote(
            resolver->resolve(
                ToUno(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext")
                          .arg(m_options.pipeName))),
            UNO_QUERY);
        m_remote = remote;
        return m_remote.is();
    } catch (const css::connection::NoConnectException&) {
        return false;
    } catch (const css::uno::Exception&) {
        return false;
    }
}

void Office::Start()
{
    if (m_process) {
        // A started office that stopped answering.
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    const QDeadlineTimer deadline(m_options.startTimeoutMs);
    constexpr int restartRequested = 81;
    for (int start = 1;; ++start) {
        Launch(deadline);
        if (m_remote.is())
            break;
        if (m_process->state() != QProcess::NotRunning) {
            // Nothing of an office that may still come up later is left behind.
            m_process->kill();
            m_process->waitForFinished(5000);
            DidNotStart(
                QStringLiteral("it did not answer in %1 s").arg(m_options.startTimeoutMs / 1000));
        }
        // A new profile makes the office set it up and then ask to be started again.
        if (m_process->exitCode() != restartRequested || start == 3)
            DidNotStart(QStringLiteral("it ended with code %1").arg(m_process->exitCode()));
    }
    ConfigureProfile();
}

QString Office::OfficeBinary() const
{
    // The office's own process, not its launcher script and splash process: the launcher
    // forwards a termination signal and may then hang in its handler, and would outlive the
    // program for good.
    const QFileInfo launcher(m_options.officeProgram);
    const QFileInfo binary(launcher.canonicalPath() + QStringLiteral("/soffice.bin"));
    return binary.isExecutable() ? binary.filePath() : m_options.officeProgram;
}

void Office::Launch(const QDeadlineTimer& deadline)
{
    m_process = std::make_unique<QProcess>();
    // The program names the printer of every print; the user's printer variables must not
    // stand in for a document's printer anywhere in the office.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LPDEST"));
    environment.remove(QStringLiteral("PRINTER"));
    m_process->setProcessEnvironment(environment);
    // The office outlives no pipe of ours: its chatter goes nowhere.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // The office ends with this program even when the program dies without cleaning up (a
    // crash, SIGKILL): it then gets SIGTERM.
    const pid_t program = ::getpid();
    m_process->setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // What the office writes into its profile is the user's alone, whatever the umask.
        ::umask(077);
        if (::getppid() != program)
            ::_exit(1); // the program is already gone
    });
    // The profile keeps what the office took from the files it read: the user's alone,
    // whatever the umask, as is the program's own folder of profiles it lies in.
    QDir().mkpath(m_options.profileFolder);
    constexpr QFileDevice::Permissions userOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(m_options.profileFolder, userOnly);
    if (const QFileInfo profile(m_options.profileFolder);
        profile.dir().dirName() == QStringLiteral("dravenholt"))
        QFile::setPermissions(profile.absolutePath(), userOnly);
    m_process->start(
        OfficeBinary(),
        {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
         QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
         QStringLiteral("--accept=pipe,name=%1;urp;").arg(m_options.pipeName),
         QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(m_options.profileFolder).toString(QUrl::FullyEncoded)});
    if (!m_process->waitForStarted(10000)) {
        const QString why = m_process->errorString();
        m_process.reset();
        CannotStart(why);
    }
    ForgetProcess();
    m_pid = m_process->processId();
    m_processHandle = int(::syscall(SYS_pidfd_open, pid_t(m_pid.load()), 0));
    // Until it answers on its pipe, ends, or the time is up.
    while (!TryConnect() && m_process->state() != QProcess::NotRunning && !deadline.hasExpired())
        m_process->waitForFinished(25);
}

void Office::SetInProfile(const QString& node, const QString& property, const css::uno::Any& value)
{
    try {
        const auto provider = css::configuration::theDefaultProvider::get(m_remote);
        const css::uno::Any path(
            css::beans::NamedValue(ToUno(QStringLiteral("nodepath")), css::uno::Any(ToUno(node))));
        const Reference<css::beans::XPropertySet> settings(
            provider->createInstanceWithArguments(
                ToUno(QStringLiteral("com.sun.star.configuration.ConfigurationUpdateAccess")),
                css::uno::Sequence<css::uno::Any>(&path, 1)),
            css::uno::UNO_QUERY_THROW);
        settings->setPropertyValue(ToUno(property), value);
        Reference<css::util::XChangesBatch>(settings, css::uno::UNO_QUERY_THROW)->commitChanges();
    } catch (const css::uno::Exception&) {
        // An office without the setting goes on as it always did.
    }
}

void Office::ConfigureProfile()
{
    // A document keeps the printer it was last set up for; the program names the printer of
    // every print anyway, and the document's own is not even loaded.
    SetInProfile(QStringLiteral("/org.openoffice.Office.Common/Save/Document"),
                 QStringLiteral("LoadPrinter"), css::uno::Any(false));
    // This office only reads documents. A lock file beside a document would make the same
    // file unprintable in another copy of the program (the office asks whether to open a file
    // locked by the same user, and without anyone to ask it loads nothing).
    SetInProfile(QStringLiteral("/org.openoffice.Office.Common/Misc"), QStringLiteral("UseLocking"),
                 css::uno::Any(false));
    // A workbook is printed whole: every sheet, not only the one that was selected when it was
    // saved, each with the print ranges and page set-up the file holds.
    SetInProfile(QStringLiteral("/org.openoffice.Office.Calc/Print/Other"),
                 QStringLiteral("AllSheets"), css::uno::Any(true));
    // No macro of a printed document runs, Basic or VBA, whatever the office's default security
    // is: macros are off, and the security level is the one that trusts no document. Each file
    // is also loaded with macros never to be run.
    SetInProfile(QStringLiteral("/org.openoffice.Office.Common/Security/Scripting"),
                 QStringLiteral("DisableMacrosExecution"), css::uno::Any(true));
    constexpr sal_Int32 veryHigh = 3;
    SetInProfile(QStringLiteral("/org.openoffice.Office.Common/Security/Scripting"),
                 QStringLiteral("MacroSecurityLevel"), css::uno::Any(veryHigh));
}

void Office::KeepToLocalContent()
{
    // The schemes of content on this machine: files, the parts of a document's own package,
    // the office's installation. Content on any other scheme (http, https, WebDAV, ftp, CMIS,
    // whatever a desktop integration adds) cannot be reached at all: a file printed here must
    // not make the machine contact a host it names, whether by a linked image, a linked object,
    // an external reference, a sheet or area link, or a web service call. Such content prints
    // as the file holds it (cached values, placeholders).
    static const QStringList local{
        QStringLiteral("file"),
        QStringLiteral("private"),
        QStringLiteral("vnd.libreoffice.image"),
        QStringLiteral("vnd.sun.star.expand"),
        QStringLiteral("vnd.sun.star.extension"),
        QStringLiteral("vnd.sun.star.help"),
        QStringLiteral("vnd.sun.star.hier"),
        QStringLiteral("vnd.sun.star.pkg"),
        QStringLiteral("vnd.sun.star.tdoc"),
        QStringLiteral("vnd.sun.star.zip"),
    };
    try {
        // The broker is one per office: what is taken from it here holds for every document.
        const auto broker = css::ucb::UniversalContentBroker::create(m_remote);
        const auto providers = broker->queryContentProviders();
        for (const auto& provider : providers) {
            if (!local.contains(FromUno(provider.Scheme)))
                broker->deregisterContentProvider(provider.ContentProvider, provider.Scheme);
        }
    } catch (const css::uno::Exception& error) {
        // Printing files that may reach out is not an option.
        Terminate();
        DidNotStart(QStringLiteral("its network access cannot be turned off: %1")
                        .arg(FromUno(error.Message)));
    }
}

void Office::EndThroughUno()
{
    try {
        if (Connected())
            css::frame::Desktop::create(m_remote)->terminate();
    } catch (const css::uno::Exception&) {
        // The office goes away during the call; that is the point.
    }
    m_remote.clear();
}

qint64 Office::ResidentMb() const
{
    const qint64 pid = m_pid.load();
    if (pid <= 0)
        return 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmRSS:     123456 kB"
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return 0;
}

void Office::RenewIfLarge() noexcept
{
    if (m_options.officeMemoryBoundMb <= 0 || !m_process)
        return;
    // An office keeps much of what each document took: over hundreds of files it would take
    // the machine's memory. A new one costs a second or two.
    if (ResidentMb() > m_options.officeMemoryBoundMb)
        Terminate();
}

void Office::Kill() noexcept
{
    // Through the handle, which stays valid (and names no other process) until it is closed.
    if (const int handle = m_processHandle.load(); handle >= 0) {
        ::syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
        return;
    }
    // A kernel without process handles: by id, once the id is seen to be this office's still.
    const qint64 pid = m_pid.load();
    if (pid <= 0)
        return;
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (commandLine.open(QIODevice::ReadOnly) &&
        commandLine.readAll().contains(m_options.pipeName.toUtf8()))
        ::kill(pid_t(pid), SIGKILL);
}

bool Office::Ended(int waitMs) const noexcept
{
    // The handle reads as ready once the process has ended.
    const int handle = m_processHandle.load();
    if (handle < 0)
        return false;
    pollfd ready{handle, POLLIN, 0};
    return ::poll(&ready, 1, waitMs) > 0;
}

void Office::ForgetProcess() noexcept
{
    if (const int handle = m_processHandle.exchange(-1); handle >= 0)
        ::close(handle);
    m_pid = 0;
}

void Office::Terminate()
{
    // The office on this copy's own pipe is this copy's, also one a killed copy that had the
    // same slot left running: it ends with the program either way.
    EndThroughUno();
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(15000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    ForgetProcess();
    m_process.reset();
}

} // namespace dravenholt::uno
