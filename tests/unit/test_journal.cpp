#include "fakes/FakePrinters.h"
#include "platform/Failure.h"
#include "platform/state/CopySlot.h"
#include "platform/state/ScratchFolder.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolderRunRecords.h"
#include "printing/DefaultPrinterSwitcher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dravenholt;

namespace {

// A disk that takes no more data, for this process: every write that would grow a file fails
// (as on a full file system), while files can still be made, opened and removed.
class FullDisk final {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// The permission bits of the entry itself.
mode_t Mode(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

} // namespace

// The record of the default printer a run switched, on a real state folder, with the print
// system in memory: it is written before the switch or the switch is not made, only a held
// lock shows its copy alive, and only names of printers the print system has go back.
class JournalTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void switchIsMadeOnlyWhenJournalled_data();
    void switchIsMadeOnlyWhenJournalled();
    void slotSkipsALinkInItsPlace();
    void recordOfAnEndedCopyIsUndone_data();
    void recordOfAnEndedCopyIsUndone();
    void namesWithBlanksComeBackWhereThePrintSystemHasThem_data();
    void namesWithBlanksComeBackWhereThePrintSystemHasThem();
    void recordNotWholeCountsAsNone_data();
    void recordNotWholeCountsAsNone();
    void runRecordsKeepTheNewest();
    void runRecordsGoOnlyIntoRealFolders_data();
    void runRecordsGoOnlyIntoRealFolders();
    void runRecordOnAFullDiskIsNotLeftEmpty();
    void stateIsTheUsersAloneWhateverTheUmask_data();
    void stateIsTheUsersAloneWhateverTheUmask();
    void scratchFoldersOfEndedCopiesGo();

private:
    static void Write(const QString& path, const QByteArray& bytes);

    std::optional<QTemporaryDir> m_state;
    std::optional<FakePrinters> m_printers;
};

void JournalTest::init()
{
    m_state.emplace();
    QVERIFY(m_state->isValid());
    m_printers.emplace();
    m_printers->installed = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("QA")};
    m_printers->defaultPrinter = QStringLiteral("A");
}

void JournalTest::Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void JournalTest::switchIsMadeOnlyWhenJournalled_data()
{
    QTest::addColumn<QString>("folder"); // how the state folder is unusable, or "usable"
    QTest::addColumn<bool>("slotHeld");
    QTest::addColumn<bool>("switched");
    QTest::newRow("usable") << QStringLiteral("usable") << true << true;
    QTest::newRow("a plain file in its place") << QStringLiteral("file") << false << false;
    QTest::newRow("below a plain file") << QStringLiteral("below a file") << false << false;
    // Another user could have put it there, and lead what the program writes anywhere.
    QTest::newRow("a link to a folder in its place") << QStringLiteral("link") << false << false;
    // The record cannot be written whole: it is none, and the default stays.
    QTest::newRow("a full disk") << QStringLiteral("full") << true << false;
}

void JournalTest::switchIsMadeOnlyWhenJournalled()
{
    QFETCH(QString, folder);
    QFETCH(bool, slotHeld);
    QFETCH(bool, switched);
    QString state = m_state->filePath(QStringLiteral("dravenholt"));
    const QString elsewhere = m_state->filePath(QStringLiteral("elsewhere"));
    if (folder == QStringLiteral("file")) {
        Write(state, "not a folder");
    } else if (folder == QStringLiteral("below a file")) {
        Write(state, "not a folder");
        state += QStringLiteral("/deeper");
    } else if (folder == QStringLiteral("link")) {
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, state));
    }
    CopySlot slot(state);
    QCOMPARE(slot.Number() > 0, slotHeld);
    StateFileJournal journal(slot);
    DefaultPrinterSwitcher switcher(*m_printers, journal);

    {
        std::optional<FullDisk> full;
        if (folder == QStringLiteral("full"))
            full.emplace();
        switcher.SwitchTo(QStringLiteral("A"), QStringLiteral("B"));
    }
    // Nothing was written where a link leads, nor a record cut short left.
    QVERIFY(QDir(elsewhere).isEmpty());
    if (!switched && QFileInfo(state).isDir() && !QFileInfo(state).isSymLink())
        QVERIFY2(
            QDir(state).entryList({QStringLiteral("*default-printer*")}, QDir::Files).isEmpty(),
            qPrintable(QDir(state).entryList().join(u' ')));
    QCOMPARE(m_printers->defaultPrinter, switched ? QStringLiteral("B") : QStringLiteral("A"));
    if (switched) {
        QFile record(state + QStringLiteral("/copy-1.default-printer"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(record.readAll(), QByteArray("previous=A\nchosen=B\n"));
    }
    switcher.SwitchBack();
    QCOMPARE(m_printers->defaultPrinter, QStringLiteral("A"));
    QVERIFY(!QFile::exists(state + QStringLiteral("/copy-1.default-printer")));
    // Nothing but the one change and its undoing, or none at all.
    QCOMPARE(m_printers->defaultChanges,
             switched ? QStringList({QStringLiteral("B"), QStringLiteral("A")}) : QStringList());
}

// A link where a lock file belongs, even one that leads nowhere, is not a lock: the copy takes
// the next number and journals as ever, and the link's target is not made.
void JournalTest::slotSkipsALinkInItsPlace()
{
    const QString state = m_state->path();
    QVERIFY(QFile::link(m_state->filePath(QStringLiteral("nowhere/x")),
                        state + QStringLiteral("/copy-1.lock")));
    CopySlot slot(state);
    QCOMPARE(slot.Number(), 2);
    QVERIFY(!CopySlot::IsHeld(state, 1));
    QVERIFY(CopySlot::IsHeld(state, 2));
    QVERIFY(!QFileInfo::exists(m_state->filePath(QStringLiteral("nowhere"))));
    StateFileJournal journal(slot);
    journal.Record({QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(QFile::exists(state + QStringLiteral("/copy-2.default-printer")));
}

void JournalTest::recordOfAnEndedCopyIsUndone_data()
{
    QTest::addColumn<QString>("key"); // the record's file: copy-KEY.default-printer
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("after"); // the user's default after the repair
    QTest::newRow("a copy that ended")
        << QStringLiteral("3") << QByteArray("previous=A\nchosen=B\n") << QStringLiteral("A");
    QTest::newRow("the user had none")
        << QStringLiteral("3") << QByteArray("previous=\nchosen=B\n") << QString();
    // Older versions keyed a record by process id; this process is alive, and that says nothing.
    QTest::newRow("keyed by a live process id")
        << QStringLiteral("pid%1").arg(::getpid()) << QByteArray("previous=A\nchosen=B\n")
        << QStringLiteral("A");
    QTest::newRow("a printer removed since: none")
        << QStringLiteral("3") << QByteArray("previous=Gone\nchosen=B\n") << QString();
    QTest::newRow("a printer name carrying options: none")
        << QStringLiteral("3") << QByteArray("previous=QA job-hold-until=indefinite\nchosen=B\n")
        << QString();
}

// At start-up a record whose copy holds no lock is undone, as far as the default is still the
// one it set, and forgotten; its previous printer goes back only when the print system has it.
void JournalTest::recordOfAnEndedCopyIsUndone()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, record);
    QFETCH(QString, after);
    const QString state = m_state->path();
    const QString file = state + QStringLiteral("/copy-%1.default-printer").arg(key);
    Write(file, record);
    m_printers->defaultPrinter = QStringLiteral("B");
    CopySlot slot(state);
    StateFileJournal journal(slot);
    QCOMPARE(journal.LeftByEndedCopies().size(), 1);
    QVERIFY(journal.OfRunningCopies().isEmpty());

    DefaultPrinterSwitcher switcher(*m_printers, journal);
    switcher.RepairAfterEndedCopies();
    QCOMPARE(m_printers->defaultPrinter, after);
    QCOMPARE(m_printers->defaultChanges, QStringList{after});
    QVERIFY(!QFile::exists(file));
}

// Each run's record is a file of its own, named so that names sort by age; only the newest
// stay.
void JournalTest::namesWithBlanksComeBackWhereThePrintSystemHasThem_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("blanks"); // the print system's names may hold blanks (Windows)
    QTest::addColumn<QString>("after");
    const QString desk = QStringLiteral("Front Desk");
    const QString shared = QStringLiteral("\\\\office\\Laser 2");
    QTest::newRow("a name with a blank, on Windows") << desk << true << desk;
    QTest::newRow("a printer of another machine, on Windows") << shared << true << shared;
    // Where names have no blanks (CUPS), what follows a blank would be options.
    QTest::newRow("a name with a blank, on CUPS") << desk << false << QString();
}

// What the user had goes back as the print system names its printers: on Windows nearly every
// printer's name has blanks, and losing it would leave the user without a default.
void JournalTest::namesWithBlanksComeBackWhereThePrintSystemHasThem()
{
    QFETCH(QString, previous);
    QFETCH(bool, blanks);
    QFETCH(QString, after);
    m_printers->namesWithBlanks = blanks;
    m_printers->installed << previous;
    Write(m_state->filePath(QStringLiteral("copy-3.default-printer")),
          QStringLiteral("previous=%1\nchosen=B\n").arg(previous).toUtf8());
    m_printers->defaultPrinter = QStringLiteral("B");
    CopySlot slot(m_state->path());
    StateFileJournal journal(slot);
    DefaultPrinterSwitcher switcher(*m_printers, journal);
    switcher.RepairAfterEndedCopies();
    QCOMPARE(m_printers->defaultPrinter, after);

    // The same for a run that ends as it should.
    m_printers->defaultPrinter = previous;
    switcher.SwitchTo(previous, QStringLiteral("B"));
    switcher.SwitchBack();
    QCOMPARE(m_printers->defaultPrinter, after);
}

void JournalTest::recordNotWholeCountsAsNone_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("without its printer") << QByteArray("previous=A\n");
    QTest::newRow("its last line cut short") << QByteArray("previous=A\nchosen=B");
}

// A record an ended copy left that is not whole (a full disk cut it short, as older versions
// could leave it) is no record: the default stays as it is, and the record goes.
void JournalTest::recordNotWholeCountsAsNone()
{
    QFETCH(QByteArray, record);
    const QString file = m_state->filePath(QStringLiteral("copy-3.default-printer"));
    Write(file, record);
    m_printers->defaultPrinter = QStringLiteral("B");
    CopySlot slot(m_state->path());
    StateFileJournal journal(slot);
    QVERIFY(journal.OfRunningCopies().isEmpty());
    DefaultPrinterSwitcher switcher(*m_printers, journal);
    switcher.RepairAfterEndedCopies();
    QCOMPARE(m_printers->defaultPrinter, QStringLiteral("B"));
    QVERIFY(m_printers->defaultChanges.isEmpty());
    QVERIFY(!QFile::exists(file));
}

void JournalTest::runRecordsKeepTheNewest()
{
    const QString folder = m_state->filePath(QStringLiteral("runs"));
    StateFolderRunRecords records(folder);
    const int runs = StateFolderRunRecords::KeptRecords + 3;
    for (int run = 1; run <= runs; ++run) {
        records.Keep({QStringLiteral("run %1").arg(run)});
        QTest::qWait(2); // a name of its own for each
    }
    const QStringList kept =
        QDir(folder).entryList({QStringLiteral("run-*.txt")}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), StateFolderRunRecords::KeptRecords);
    QFile oldest(folder + QLatin1Char('/') + kept.first());
    QVERIFY(oldest.open(QIODevice::ReadOnly));
    QCOMPARE(oldest.readAll(), QByteArray("run 4\n"));
    QFile newest(folder + QLatin1Char('/') + kept.last());
    QVERIFY(newest.open(QIODevice::ReadOnly));
    QCOMPARE(newest.readAll(), QStringLiteral("run %1\n").arg(runs).toUtf8());
}

void JournalTest::runRecordsGoOnlyIntoRealFolders_data()
{
    QTest::addColumn<QString>("link"); // the folder that is a link: "runs" or "state"
    QTest::newRow("the records' folder a link") << QStringLiteral("runs");
    QTest::newRow("the state folder a link") << QStringLiteral("state");
}

// A link in place of the state folder or its records' folder (to a folder of the user's own
// files) is not followed: the record is not kept, and said so, and none of the files there is
// touched, however they are named.
void JournalTest::runRecordsGoOnlyIntoRealFolders()
{
    QFETCH(QString, link);
    const QString users = m_state->filePath(QStringLiteral("my records"));
    QVERIFY(QDir().mkpath(users));
    QStringList mine;
    for (int year = 2000; year < 2030; ++year) {
        mine << QStringLiteral("run-%1.txt").arg(year)
             << QStringLiteral("run-%101011-120000-000-1.txt").arg(year);
    }
    for (const QString& name : std::as_const(mine))
        Write(users + QLatin1Char('/') + name, "the user's own");
    const QString state = m_state->filePath(QStringLiteral("state"));
    if (link == QStringLiteral("runs")) {
        QVERIFY(QDir().mkpath(state));
        QVERIFY(QFile::link(users, state + QStringLiteral("/runs")));
    } else {
        QVERIFY(QFile::link(m_state->path(), state));
    }
    StateFolderRunRecords records(state + QStringLiteral("/runs"));
    try {
        records.Keep({QStringLiteral("a run")});
        QFAIL("the record was kept through a link");
    } catch (const Failure& failure) {
        QVERIFY2(failure.description().contains(QStringLiteral("is a link, not a folder")),
                 qPrintable(failure.description()));
    }
    mine.sort();
    QCOMPARE(QDir(users).entryList(QDir::Files, QDir::Name), mine);
}

// A disk that takes no more: the record is not kept, and no empty or partial file is left; the
// program's own older records, and the user's files beside them, stay as they were.
void JournalTest::runRecordOnAFullDiskIsNotLeftEmpty()
{
    const QString folder = m_state->filePath(QStringLiteral("runs"));
    StateFolderRunRecords records(folder);
    records.Keep({QStringLiteral("the last run")});
    Write(folder + QStringLiteral("/run-2020-notes.txt"), "the user's own");
    const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);
    bool refused = false;
    {
        FullDisk full;
        try {
            records.Keep({QStringLiteral("this run")});
        } catch (const Failure&) {
            refused = true;
        }
    }
    QVERIFY(refused);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
}

void JournalTest::stateIsTheUsersAloneWhateverTheUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
}

// The state folder, the records' folder, the records and the journal are the user's alone,
// whatever the umask: no other user can plant a record, or read which files were printed.
void JournalTest::stateIsTheUsersAloneWhateverTheUmask()
{
    QFETCH(int, umask);
    const mode_t before = ::umask(mode_t(umask));
    const auto restore = qScopeGuard([&] { ::umask(before); });
    const QString state = m_state->filePath(QStringLiteral("dravenholt"));
    CopySlot slot(state);
    QVERIFY(slot.Number() > 0);
    StateFileJournal journal(slot);
    journal.Record({QStringLiteral("A"), QStringLiteral("B")});
    StateFolderRunRecords records(state + QStringLiteral("/runs"));
    records.Keep({QStringLiteral("a run")});
    const QString record = QDir(state + QStringLiteral("/runs")).entryList(QDir::Files).value(0);
    QCOMPARE(Mode(state), mode_t(0700));
    QCOMPARE(Mode(state + QStringLiteral("/runs")), mode_t(0700));
    QCOMPARE(Mode(state + QStringLiteral("/runs/") + record), mode_t(0600));
    QCOMPARE(Mode(state + QStringLiteral("/copy-1.default-printer")), mode_t(0600));
    QCOMPARE(Mode(state + QStringLiteral("/copy-1.lock")), mode_t(0600));
}

// A temporary office profile of a copy that held no slot outlives that copy when it is killed;
// the next start removes it, and leaves the folders of copies that run, and folders it did not
// make.
void JournalTest::scratchFoldersOfEndedCopiesGo()
{
    const QString prefix = QStringLiteral("dravenholt-test-scratch-%1-").arg(::getpid());
    const QString base = QDir::tempPath() + QLatin1Char('/') + prefix;
    ScratchFolder running(prefix);
    QVERIFY(running.IsValid());
    // What a killed copy leaves: its profile, and a lock file no one holds.
    const QString ended = base + QStringLiteral("ended");
    QVERIFY(QDir().mkpath(ended + QStringLiteral("/user")));
    Write(ended + QStringLiteral("/user/registrymodifications.xcu"), "a profile");
    Write(ended + QStringLiteral("/copy.lock"), "");
    // Made a while ago: a lock file of the last minute may be a starting copy's.
    QFile lock(ended + QStringLiteral("/copy.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                             QFileDevice::FileModificationTime));
    lock.close();
    // One a copy is starting in: its lock file just made, not yet taken.
    const QString starting = base + QStringLiteral("starting");
    QVERIFY(QDir().mkpath(starting));
    Write(starting + QStringLiteral("/copy.lock"), "");
    // A folder without the lock file is not known to be the program's.
    const QString notOurs = base + QStringLiteral("other");
    QVERIFY(QDir().mkpath(notOurs));
    // Nor is what a link leads to.
    const QString target = m_state->filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    Write(target + QStringLiteral("/copy.lock"), "");
    QVERIFY(QFile::link(target, base + QStringLiteral("link")));
    const auto cleanUp = qScopeGuard([&] {
        QDir(ended).removeRecursively();
        QDir(starting).removeRecursively();
        QDir(notOurs).removeRecursively();
        QFile::remove(base + QStringLiteral("link"));
    });

    ScratchFolder::RemoveLeftovers(prefix);
    QVERIFY(!QFileInfo::exists(ended));
    QVERIFY(running.IsValid());
    QVERIFY(QFileInfo::exists(running.Path() + QStringLiteral("/copy.lock")));
    QVERIFY(QFileInfo::exists(notOurs));
    QVERIFY(QFileInfo::exists(starting + QStringLiteral("/copy.lock")));
    QVERIFY(QFileInfo::exists(target + QStringLiteral("/copy.lock")));
    QCOMPARE(Mode(running.Path()), mode_t(0700));
}

QTEST_GUILESS_MAIN(JournalTest)
#include "test_journal.moc"
