#include "fakes/FakeJournal.h"
#include "fakes/FakeRunRecords.h"
#include "platform/Failure.h"
#include "platform/state/CopySlot.h"
#include "platform/state/FileLock.h"
#include "platform/state/ScratchFolder.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolder.h"
#include "platform/state/StateFolderRunRecords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

#ifndef Q_OS_WIN
#include "helpers/FullDisk.h"

#include <sys/stat.h>
#endif

using namespace dravenholt;
#ifndef Q_OS_WIN
using dravenholt::testing::FullDisk;
#endif

namespace {

const QString StateFiles = QStringLiteral("state files");
const QString StateFolder = QStringLiteral("state folder");
const QString Fake = QStringLiteral("fake");

// Another running copy of the program in a process of its own (slot_holder, built beside this
// test): it holds a slot in the folder, and journals a switch or holds a scratch folder when
// asked. Ended as a killed process ends (no code of its own runs), or as a copy ends on its own.
class OtherCopy final {
public:
    explicit OtherCopy(const QString& folder, const QStringList& options = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" DRAVENHOLT_SLOT_HOLDER),
                        QStringList{QDir::toNativeSeparators(folder)} + options);
    }
    ~OtherCopy() { Kill(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // The next line it prints (its slot's number, then its scratch folder), or a text that says
    // why there is none.
    QString ReadLine()
    {
        if (!m_process.waitForStarted(30000))
            return QStringLiteral("not started: ") + m_process.errorString();
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QStringLiteral("no line (%1, exit code %2): %3")
                    .arg(m_process.state() == QProcess::Running ? QStringLiteral("running")
                                                                : QStringLiteral("ended"))
                    .arg(m_process.exitCode())
                    .arg(m_process.errorString());
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // Its slot's number, 0 when it printed none (the text says why).
    int Number(QString* text)
    {
        *text = ReadLine();
        bool isNumber = false;
        const int number = text->toInt(&isNumber);
        return isNumber ? number : 0;
    }

    void Kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    // Its input closes, and it ends as a copy does: what it holds goes with it. Its exit, or a
    // text that says how it did not end.
    QString End()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            return QStringLiteral("still running: ") + m_process.errorString();
        return QStringLiteral("exit code %1").arg(m_process.exitCode());
    }

private:
    QProcess m_process;
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<" + file.errorString().toUtf8() + ">";
    return file.readAll();
}

// What a folder holds, each entry with what it holds, or what a file holds: to tell that nothing
// there was touched.
QStringList Contents(const QString& path)
{
    const QFileInfo entry(path);
    if (!entry.isDir() || entry.isSymLink())
        return {QString::fromUtf8(Read(path))};
    QStringList contents;
    const QDir folder(path);
    for (const QFileInfo& file : folder.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        contents << file.fileName() + QStringLiteral(": ") +
                        (file.isDir() ? QStringLiteral("a folder")
                                      : QString::fromUtf8(Read(file.absoluteFilePath())));
    }
    return contents;
}

// The description of the failure the call threw; none when it threw none.
template <typename Call> std::optional<QString> FailureOf(Call&& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure.description();
    }
    return std::nullopt;
}

QString Text(const std::optional<DefaultPrinterSwitch>& change)
{
    return change ? QStringLiteral("'%1' -> '%2'").arg(change->previous, change->chosen)
                  : QStringLiteral("none");
}

QStringList Texts(const QList<DefaultPrinterSwitch>& changes)
{
    QStringList texts;
    for (const DefaultPrinterSwitch& change : changes)
        texts << Text(change);
    return texts;
}

QStringList Texts(const QList<DefaultPrinterJournal::Leftover>& leftovers)
{
    QStringList texts;
    for (const DefaultPrinterJournal::Leftover& leftover : leftovers)
        texts << Text(leftover.change);
    return texts;
}

QStringList Texts(const QList<QStringList>& records)
{
    QStringList texts;
    for (const QStringList& lines : records)
        texts << lines.join(QStringLiteral("\\n"));
    return texts;
}

// A lock file made a while ago: one of the last minute may be a starting copy's.
void Age(const QString& lock)
{
    QFile file(lock);
    QVERIFY2(file.open(QIODevice::ReadWrite),
             qPrintable(lock + QStringLiteral(": ") + file.errorString()));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                             QFileDevice::FileModificationTime));
}

// Each run's record is named by its millisecond: the next one ends in a later one.
void WaitForTheNextMillisecond()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() == now)
        QThread::yieldCurrentThread();
}

// The default-printer journal of one implementation, with what the test needs around it:
// another copy that runs with its record and is killed, and this copy's record read back.
class JournalSubject {
public:
    JournalSubject() = default;
    virtual ~JournalSubject() = default;
    Q_DISABLE_COPY_MOVE(JournalSubject)

    virtual DefaultPrinterJournal& Journal() = 0;
    // Another copy starts and journals its switch; empty, or what went wrong.
    virtual QString StartOther(const DefaultPrinterSwitch& change) = 0;
    virtual void KillOther() = 0;
    // The key the killed copy's record has among the leftovers.
    virtual QString OthersKey() const = 0;
    virtual bool OthersRecordKept() const = 0;
    virtual std::optional<DefaultPrinterSwitch> OwnRecord() const = 0;
};

// The state files, with a second process for the other copy.
class StateFilesJournal final : public JournalSubject {
public:
    explicit StateFilesJournal(const QString& folder)
        : m_folder(folder)
        , m_slot(folder)
        , m_journal(m_slot)
    {
    }

    DefaultPrinterJournal& Journal() override { return m_journal; }

    QString StartOther(const DefaultPrinterSwitch& change) override
    {
        if (m_slot.Number() == 0)
            return QStringLiteral("this copy holds no slot in ") + m_folder;
        m_other.emplace(m_folder,
                        QStringList{QStringLiteral("--record"), change.previous, change.chosen});
        QString text;
        const int number = m_other->Number(&text);
        if (number <= 0 || number == m_slot.Number())
            return QStringLiteral("the other copy holds no slot of its own: ") + text;
        m_othersRecord = m_folder + QStringLiteral("/copy-%1.default-printer").arg(number);
        return {};
    }

    void KillOther() override { m_other->Kill(); }
    QString OthersKey() const override { return m_othersRecord; }
    bool OthersRecordKept() const override { return QFile::exists(m_othersRecord); }

    // Exactly the two lines, or a record that says what the file holds instead.
    std::optional<DefaultPrinterSwitch> OwnRecord() const override
    {
        const QString file =
            m_folder + QStringLiteral("/copy-%1.default-printer").arg(m_slot.Key());
        if (!QFile::exists(file))
            return std::nullopt;
        static const QRegularExpression whole(
            QStringLiteral("\\Aprevious=(.*)\\nchosen=(.*)\\n\\z"));
        const QString text = QString::fromUtf8(Read(file));
        const QRegularExpressionMatch match = whole.match(text);
        if (!match.hasMatch())
            return DefaultPrinterSwitch{QStringLiteral("not a whole record: ") + text, {}};
        return DefaultPrinterSwitch{match.captured(1), match.captured(2)};
    }

private:
    QString m_folder;
    CopySlot m_slot;
    StateFileJournal m_journal;
    std::optional<OtherCopy> m_other;
    QString m_othersRecord;
};

// The fake, told which copies run and which ended, as the tests that use it tell it.
class FakeJournalSubject final : public JournalSubject {
public:
    DefaultPrinterJournal& Journal() override { return m_journal; }

    QString StartOther(const DefaultPrinterSwitch& change) override
    {
        m_others = change;
        m_journal.running << change;
        return {};
    }

    void KillOther() override
    {
        m_journal.running.removeOne(m_others);
        m_journal.ended.insert(OthersKey(), m_others);
    }

    QString OthersKey() const override { return QStringLiteral("the other copy"); }
    bool OthersRecordKept() const override { return m_journal.ended.contains(OthersKey()); }
    std::optional<DefaultPrinterSwitch> OwnRecord() const override { return m_journal.own; }

private:
    FakeJournal m_journal;
    DefaultPrinterSwitch m_others;
};

// The run records of one implementation, with what the test needs around them: a place where
// no record can be kept, and the records read back.
class RunRecordsSubject {
public:
    RunRecordsSubject() = default;
    virtual ~RunRecordsSubject() = default;
    Q_DISABLE_COPY_MOVE(RunRecordsSubject)

    virtual RunRecords& Records() = 0;
    // From now on no record can be kept.
    virtual void Refuse() = 0;
    // The records kept, the oldest first, each as its lines.
    virtual QList<QStringList> Kept() const = 0;
};

class StateFolderRecords final : public RunRecordsSubject {
public:
    explicit StateFolderRecords(const QString& state)
        : m_folder(state + QStringLiteral("/runs"))
        , m_records(m_folder)
    {
    }

    RunRecords& Records() override { return m_records; }

    // A plain file where the records' folder belongs.
    void Refuse() override { Write(m_folder, "not a folder"); }

    QList<QStringList> Kept() const override
    {
        QList<QStringList> kept;
        if (!QFileInfo(m_folder).isDir())
            return kept;
        for (const QString& name :
             QDir(m_folder).entryList({QStringLiteral("run-*.txt")}, QDir::Files, QDir::Name)) {
            QString text = QString::fromUtf8(Read(m_folder + QLatin1Char('/') + name));
            if (text.isEmpty()) {
                kept << QStringList();
            } else if (!text.endsWith(QLatin1Char('\n'))) {
                kept << QStringList{QStringLiteral("a last line cut short: ") + text};
            } else {
                text.chop(1);
                kept << text.split(QLatin1Char('\n'));
            }
        }
        return kept;
    }

private:
    QString m_folder;
    StateFolderRunRecords m_records;
};

class FakeRecords final : public RunRecordsSubject {
public:
    RunRecords& Records() override { return m_records; }
    void Refuse() override
    {
        m_records.refusal.emplace(FailureCode::PermissionDenied,
                                  QStringLiteral("no record can be kept"));
    }
    QList<QStringList> Kept() const override { return m_records.kept; }

private:
    FakeRunRecords m_records;
};

#ifndef Q_OS_WIN

// The permission bits of the entry itself.
mode_t Mode(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}
#endif

} // namespace

// The state a running copy keeps, on the system the test runs on (Linux directly, Windows under
// wine): the lowest free copy slot, held by a lock the system lets go of however the process
// ends; the default-printer journal, which tells running copies from ended ones by those locks;
// the run records and their pruning; the scratch folders of ended copies; where the state lives,
// and that nothing of it is made through a link or left cut short. Other copies are processes of
// their own. The ports' rows run against the fakes too, as far as the fakes model them.
class StateContractTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void stateFolder_data();
    void stateFolder();
    void slotsOfOneProcess();
    void slotOfAnotherCopyComesFreeWhenItEnds_data();
    void slotOfAnotherCopyComesFreeWhenItEnds();
    void stateMadeInTheFolder_data();
    void stateMadeInTheFolder();

    void journalTellsRunningFromEndedCopies_data();
    void journalTellsRunningFromEndedCopies();
    void recordsFoundInTheFolder_data();
    void recordsFoundInTheFolder();

    void runRecordHoldsTheRunsLines_data();
    void runRecordHoldsTheRunsLines();
    void runRecordIsNamedByTheProcess();
    void runRecordsKeepTheNewestOfTheirOwn_data();
    void runRecordsKeepTheNewestOfTheirOwn();
    void runRecordRefusedTouchesNothing_data();
    void runRecordRefusedTouchesNothing();

    void scratchFoldersOfEndedCopiesGo_data();
    void scratchFoldersOfEndedCopiesGo();

private:
    std::optional<QTemporaryDir> m_state;
    int m_scratchRows = 0;
};

void StateContractTest::init()
{
    m_state.emplace();
    QVERIFY(m_state->isValid());
}

void StateContractTest::stateFolder_data()
{
    // The variable set for the row (none: left as it is, a null value: unset), and the folder,
    // where %HOME% and %LOCALAPPDATA% stand for the home folder and that variable.
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("folder");
#ifdef Q_OS_WIN
    // This machine's, not roaming, whatever the executable is called.
    QTest::newRow("the local application data")
        << QByteArray() << QByteArray() << QStringLiteral("%LOCALAPPDATA%\\Dravenholt");
#else
    const QByteArray xdg = "XDG_STATE_HOME";
    QTest::newRow("XDG_STATE_HOME")
        << xdg << QByteArray("/srv/state") << QStringLiteral("/srv/state/dravenholt");
    QTest::newRow("XDG_STATE_HOME relative: not used")
        << xdg << QByteArray("state") << QStringLiteral("%HOME%/.local/state/dravenholt");
    QTest::newRow("XDG_STATE_HOME empty")
        << xdg << QByteArray("") << QStringLiteral("%HOME%/.local/state/dravenholt");
    QTest::newRow("XDG_STATE_HOME unset")
        << xdg << QByteArray() << QStringLiteral("%HOME%/.local/state/dravenholt");
#endif
}

void StateContractTest::stateFolder()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, folder);
    if (!variable.isEmpty()) {
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray before = qgetenv(variable.constData());
        if (value.isNull())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv(variable.constData(), before);
            else
                qunsetenv(variable.constData());
        });
        folder.replace(QStringLiteral("%HOME%"), QDir::homePath());
        QCOMPARE(UserStateFolder(), folder);
        return;
    }
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    QVERIFY(!local.isEmpty());
    folder.replace(QStringLiteral("%LOCALAPPDATA%"),
                   QDir::toNativeSeparators(QDir::cleanPath(local)));
    QCOMPARE(QDir::toNativeSeparators(UserStateFolder()).toLower(), folder.toLower());
}

// Each slot is a lock of its own, this process's other slots included; a freed number is the
// lowest free one again.
void StateContractTest::slotsOfOneProcess()
{
    const QString state = m_state->filePath(QStringLiteral("Dravenholt"));
    auto first = std::make_unique<CopySlot>(state);
    CopySlot second(state);
    QCOMPARE(first->Number(), 1);
    QCOMPARE(second.Number(), 2);
    QCOMPARE(second.Key(), QStringLiteral("2"));
    QCOMPARE(second.Folder(), state);
    QVERIFY(CopySlot::IsHeld(state, 1));
    QVERIFY(CopySlot::IsHeld(state, 2));
    QVERIFY(!CopySlot::IsHeld(state, 3));
#ifdef Q_OS_WIN
    // A held lock file is not deleted from under its copy.
    QVERIFY(!QFile::remove(state + QStringLiteral("/copy-1.lock")));
#endif

    first.reset();
    QVERIFY(!CopySlot::IsHeld(state, 1));
    QVERIFY(CopySlot::IsHeld(state, 2));
    CopySlot third(state);
    QCOMPARE(third.Number(), 1);
}

void StateContractTest::slotOfAnotherCopyComesFreeWhenItEnds_data()
{
    QTest::addColumn<bool>("killed");
    // The system lets go of the lock: no code of the copy's runs.
    QTest::newRow("killed") << true;
    QTest::newRow("ended on its own") << false;
}

// Another process's slot is held while it runs, by a lock this process sees, and comes free when
// the process ends, however it ends.
void StateContractTest::slotOfAnotherCopyComesFreeWhenItEnds()
{
    QFETCH(bool, killed);
    const QString state = m_state->path();
    OtherCopy other(state);
    QString text;
    QCOMPARE(other.Number(&text), 1);
    {
        CopySlot own(state);
        QCOMPARE(own.Number(), 2);
    }
    QVERIFY(CopySlot::IsHeld(state, 1));
    QVERIFY(!CopySlot::IsHeld(state, 2));
    if (killed)
        other.Kill();
    else
        QCOMPARE(other.End(), QStringLiteral("exit code 0"));
    QVERIFY(!CopySlot::IsHeld(state, 1));
    CopySlot own(state);
    QCOMPARE(own.Number(), 1);
}

void StateContractTest::stateMadeInTheFolder_data()
{
    QTest::addColumn<QString>("place"); // what stands where the state folder goes, before
    QTest::addColumn<int>("umask");     // the process's umask meanwhile; -1: as it is
    QTest::addColumn<int>("number");    // the slot held; 0: none, the process id keys the copy
    QTest::addColumn<bool>("recorded"); // the journal record and the run record are written
    QTest::newRow("nothing") << QStringLiteral("nothing") << -1 << 1 << true;
    // Made by an older version, or under a lax umask: the user's alone from now on.
    QTest::newRow("a folder open to others") << QStringLiteral("open folder") << -1 << 1 << true;
    QTest::newRow("a plain file") << QStringLiteral("file") << -1 << 0 << false;
    QTest::newRow("below a plain file") << QStringLiteral("below a file") << -1 << 0 << false;
#ifndef Q_OS_WIN
    // No other user can plant a record, or read which files were printed.
    QTest::newRow("nothing, umask 000") << QStringLiteral("nothing") << 0 << 1 << true;
    QTest::newRow("nothing, umask 022") << QStringLiteral("nothing") << 022 << 1 << true;
    // Another user could have put it there, and lead what the program writes anywhere.
    QTest::newRow("a link to a folder") << QStringLiteral("link") << -1 << 0 << false;
    // A link where a lock file belongs is no lock: the copy takes the next number, and what the
    // link leads to is neither made nor locked.
    QTest::newRow("a link leading nowhere in the first lock's place")
        << QStringLiteral("lock link nowhere") << -1 << 2 << true;
    QTest::newRow("a link to a file in the first lock's place")
        << QStringLiteral("lock link to a file") << -1 << 2 << true;
    // Neither record can be written whole: neither is left, cut short or empty.
    QTest::newRow("a full disk") << QStringLiteral("full disk") << -1 << 1 << false;
#endif
}

// What a copy makes in its state folder (its slot's lock, its journal record, its run records),
// and that where it cannot make them as its own it holds no slot and writes nothing, neither
// there nor where a link leads.
void StateContractTest::stateMadeInTheFolder()
{
    QFETCH(QString, place);
    QFETCH(int, umask);
    QFETCH(int, number);
    QFETCH(bool, recorded);
    QString state = m_state->filePath(QStringLiteral("dravenholt"));
    const QString elsewhere = m_state->filePath(QStringLiteral("elsewhere"));
    const QString usersFile = m_state->filePath(QStringLiteral("notes.txt"));
    if (place == QStringLiteral("open folder")) {
        QVERIFY(QDir().mkpath(state));
        QVERIFY(QFile::setPermissions(state, QFileDevice::Permissions(0x7777)));
    } else if (place == QStringLiteral("file")) {
        Write(state, "not a folder");
    } else if (place == QStringLiteral("below a file")) {
        Write(state, "not a folder");
        state += QStringLiteral("/deeper");
    } else if (place == QStringLiteral("link")) {
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, state));
    } else if (place == QStringLiteral("lock link nowhere")) {
        QVERIFY(QDir().mkpath(state));
        QVERIFY(
            QFile::link(elsewhere + QStringLiteral("/x"), state + QStringLiteral("/copy-1.lock")));
    } else if (place == QStringLiteral("lock link to a file")) {
        QVERIFY(QDir().mkpath(state));
        Write(usersFile, "the user's own");
        QVERIFY(QFile::link(usersFile, state + QStringLiteral("/copy-1.lock")));
    }
#ifndef Q_OS_WIN
    std::optional<mode_t> umaskBefore;
    if (umask >= 0)
        umaskBefore = ::umask(mode_t(umask));
    const auto restore = qScopeGuard([&] {
        if (umaskBefore)
            ::umask(*umaskBefore);
    });
#else
    Q_UNUSED(umask);
#endif

    CopySlot slot(state);
    QCOMPARE(slot.Number(), number);
    StateFileJournal journal(slot);
    StateFolderRunRecords records(state + QStringLiteral("/runs"));
    const QString record = state + QStringLiteral("/copy-%1.default-printer").arg(number);
    if (number > 0) {
        QCOMPARE(slot.Key(), QString::number(number));
        QVERIFY(CopySlot::IsHeld(state, number));
        // The numbers below were links: no lock, no copy.
        for (int below = 1; below < number; ++below)
            QVERIFY(!CopySlot::IsHeld(state, below));
    } else {
        QCOMPARE(slot.Key(), QStringLiteral("pid%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(!CopySlot::IsHeld(state, 1));
    }

    if (recorded) {
        journal.Record({QStringLiteral("A"), QStringLiteral("B")});
        QCOMPARE(Read(record), QByteArray("previous=A\nchosen=B\n"));
        records.Keep({QStringLiteral("a run")});
        const QStringList kept = QDir(state + QStringLiteral("/runs")).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
#ifndef Q_OS_WIN
        QCOMPARE(Mode(state), mode_t(0700));
        QCOMPARE(Mode(state + QStringLiteral("/runs")), mode_t(0700));
        QCOMPARE(Mode(state + QStringLiteral("/runs/") + kept.first()), mode_t(0600));
        QCOMPARE(Mode(record), mode_t(0600));
        QCOMPARE(Mode(state + QStringLiteral("/copy-%1.lock").arg(number)), mode_t(0600));
#endif
    } else {
        std::optional<QString> journalFailure;
        std::optional<QString> recordsFailure;
        {
#ifndef Q_OS_WIN
            std::optional<FullDisk> full;
            if (place == QStringLiteral("full disk"))
                full.emplace();
#endif
            journalFailure = FailureOf([&] {
                journal.Record({QStringLiteral("A"), QStringLiteral("B")});
            });
            recordsFailure = FailureOf([&] { records.Keep({QStringLiteral("a run")}); });
        }
        QVERIFY2(journalFailure, "the switch was journalled");
        QVERIFY2(recordsFailure, "the run record was kept");
        // Nothing cut short is left.
        if (QFileInfo(state).isDir() && !QFileInfo(state).isSymLink()) {
            const QDir folder(state);
            QVERIFY2(folder.entryList({QStringLiteral("*default-printer*")}, QDir::Files).isEmpty(),
                     qPrintable(folder.entryList().join(u' ')));
            QVERIFY2(QDir(state + QStringLiteral("/runs")).isEmpty(),
                     qPrintable(QDir(state + QStringLiteral("/runs")).entryList().join(u' ')));
        }
    }
    // Nothing was made where a link leads, nor was a file of the user's locked or changed.
    QVERIFY2(QDir(elsewhere).isEmpty(), qPrintable(QDir(elsewhere).entryList().join(u' ')));
    if (place == QStringLiteral("lock link nowhere"))
        QVERIFY(!QFileInfo::exists(elsewhere));
    if (place == QStringLiteral("lock link to a file")) {
        QVERIFY(!FileLock::IsTaken(usersFile));
        QCOMPARE(Read(usersFile), QByteArray("the user's own"));
    }
    journal.Remove();
    QVERIFY(!QFile::exists(record));
}

void StateContractTest::journalTellsRunningFromEndedCopies_data()
{
    QTest::addColumn<QString>("implementation");
    QTest::addColumn<QString>("othersPrevious");
    QTest::addColumn<QString>("othersChosen");
    QTest::addColumn<QString>("ownPrevious");
    QTest::addColumn<QString>("ownChosen");
    for (const QString& implementation : {StateFiles, Fake}) {
        QTest::addRow("%s: names with blanks", qPrintable(implementation))
            << implementation << QStringLiteral("Office Jet") << QStringLiteral("PDF")
            << QStringLiteral("Office Jet") << QStringLiteral("Label printer");
        QTest::addRow("%s: the user had none", qPrintable(implementation))
            << implementation << QString() << QStringLiteral("PDF") << QString()
            << QStringLiteral("Label printer");
        QTest::addRow("%s: names beyond ASCII", qPrintable(implementation))
            << implementation << QStringLiteral("Drucker Büro") << QStringLiteral("Étiquettes")
            << QStringLiteral("Drucker Büro") << QStringLiteral("Grüße an \\\\srv\\A");
    }
}

// The record of a copy that runs is one of the running copies', and becomes a leftover once the
// copy has been killed; forgotten, it is gone. This copy's own record is none of either, is
// written whole, and goes when removed.
void StateContractTest::journalTellsRunningFromEndedCopies()
{
    QFETCH(QString, implementation);
    QFETCH(QString, othersPrevious);
    QFETCH(QString, othersChosen);
    QFETCH(QString, ownPrevious);
    QFETCH(QString, ownChosen);
    const DefaultPrinterSwitch others{othersPrevious, othersChosen};
    const DefaultPrinterSwitch own{ownPrevious, ownChosen};
    std::unique_ptr<JournalSubject> subject;
    if (implementation == StateFiles)
        subject = std::make_unique<StateFilesJournal>(m_state->path());
    else
        subject = std::make_unique<FakeJournalSubject>();
    DefaultPrinterJournal& journal = subject->Journal();

    QCOMPARE(subject->StartOther(others), QString());
    QCOMPARE(Text(subject->OwnRecord()), Text(std::nullopt));
    journal.Record(own);
    QCOMPARE(Text(subject->OwnRecord()), Text(own));
    QCOMPARE(Texts(journal.OfRunningCopies()), QStringList{Text(others)});
    QVERIFY(journal.LeftByEndedCopies().isEmpty());

    subject->KillOther();
    QVERIFY(journal.OfRunningCopies().isEmpty());
    const QList<DefaultPrinterJournal::Leftover> leftovers = journal.LeftByEndedCopies();
    QCOMPARE(Texts(leftovers), QStringList{Text(others)});
    QCOMPARE(QDir::cleanPath(leftovers.first().key), QDir::cleanPath(subject->OthersKey()));
    QVERIFY(subject->OthersRecordKept());
    journal.Forget(leftovers.first().key);
    QVERIFY(!subject->OthersRecordKept());
    QVERIFY(journal.LeftByEndedCopies().isEmpty());
    journal.Forget(leftovers.first().key); // gone already: nothing

    QCOMPARE(Text(subject->OwnRecord()), Text(own));
    journal.Remove();
    QCOMPARE(Text(subject->OwnRecord()), Text(std::nullopt));
    journal.Remove(); // none: nothing
    QVERIFY(journal.OfRunningCopies().isEmpty());
    QVERIFY(journal.LeftByEndedCopies().isEmpty());
}

void StateContractTest::recordsFoundInTheFolder_data()
{
    // Whose the record is: "running" (another copy's, a process that holds its slot), "ended" (a
    // slot no copy holds), "pid" (keyed by this live process's id), "own" (this copy's slot,
    // from before this copy).
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("chosen");
    const QByteArray ab = "previous=A\nchosen=B\n";
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    QTest::newRow("a running copy's") << QStringLiteral("running") << ab << true << a << b;
    QTest::newRow("a running copy's, with CR LF")
        << QStringLiteral("running") << QByteArray("previous=Office Jet\r\nchosen=PDF\r\n") << true
        << QStringLiteral("Office Jet") << QStringLiteral("PDF");
    // It could not have switched: there is none, and the file is its copy's to remove.
    QTest::newRow("a running copy's, not whole")
        << QStringLiteral("running") << QByteArray("previous=A\n") << false << a << b;
    QTest::newRow("an ended copy's") << QStringLiteral("ended") << ab << true << a << b;
    QTest::newRow("an ended copy's, the user had none")
        << QStringLiteral("ended") << QByteArray("previous=\nchosen=B\n") << true << QString() << b;
    // Older versions keyed a record by process id; this process is alive, and that says nothing.
    QTest::newRow("keyed by a live process id") << QStringLiteral("pid") << ab << true << a << b;
    QTest::newRow("this copy's slot, from before this copy")
        << QStringLiteral("own") << ab << true << a << b;
    // Not whole (a full disk cut it short, as older versions could leave it): no record, and the
    // file goes.
    QTest::newRow("an ended copy's, empty")
        << QStringLiteral("ended") << QByteArray() << false << a << b;
    QTest::newRow("an ended copy's, without its printer")
        << QStringLiteral("ended") << QByteArray("previous=A\n") << false << a << b;
    QTest::newRow("an ended copy's, its last line cut short")
        << QStringLiteral("ended") << QByteArray("previous=A\nchosen=B") << false << a << b;
}

// Records the journal finds in its folder, written as other copies and older versions wrote
// them: only a held slot shows a copy running, a running copy's record stays while it runs, and
// a record that is not whole counts as none.
void StateContractTest::recordsFoundInTheFolder()
{
    QFETCH(QString, holder);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(QString, previous);
    QFETCH(QString, chosen);
    const QString state = m_state->path();
    const QStringList expected =
        whole ? QStringList{Text(DefaultPrinterSwitch{previous, chosen})} : QStringList();
    std::optional<OtherCopy> other;
    QString key = QStringLiteral("3");
    if (holder == QStringLiteral("running")) {
        other.emplace(state);
        QCOMPARE(other->Number(&key), 1);
    } else if (holder == QStringLiteral("pid")) {
        key = QStringLiteral("pid%1").arg(QCoreApplication::applicationPid());
    }
    CopySlot slot(state);
    QVERIFY(slot.Number() > 0);
    if (holder == QStringLiteral("own"))
        key = slot.Key();
    const QString file = state + QStringLiteral("/copy-%1.default-printer").arg(key);
    Write(file, bytes);
    StateFileJournal journal(slot);

    if (other) {
        QCOMPARE(Texts(journal.OfRunningCopies()), expected);
        QVERIFY(journal.LeftByEndedCopies().isEmpty());
        QVERIFY(QFile::exists(file));
        other->Kill();
    }
    QVERIFY(journal.OfRunningCopies().isEmpty());
    const QList<DefaultPrinterJournal::Leftover> leftovers = journal.LeftByEndedCopies();
    QCOMPARE(Texts(leftovers), expected);
    QCOMPARE(QFile::exists(file), whole);
    if (whole) {
        QCOMPARE(QDir::cleanPath(leftovers.first().key), QDir::cleanPath(file));
        journal.Forget(leftovers.first().key);
        QVERIFY(!QFile::exists(file));
        QVERIFY(journal.LeftByEndedCopies().isEmpty());
    }
}

void StateContractTest::runRecordHoldsTheRunsLines_data()
{
    QTest::addColumn<QString>("implementation");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("keepable");
    for (const QString& implementation : {StateFolder, Fake}) {
        QTest::addRow("%s: names beyond ASCII", qPrintable(implementation))
            << implementation
            << QStringList{QStringLiteral("Grüße.ods: printed"), QStringLiteral("b.ods: not found")}
            << true;
        QTest::addRow("%s: columns", qPrintable(implementation))
            << implementation
            << QStringList{QStringLiteral("time\tfile\tprinter\toutcome\tjob"),
                           QStringLiteral("12:00:01\t/d/a.ods\tFront Desk\tprinted\tjob 42")}
            << true;
        QTest::addRow("%s: an empty line among them", qPrintable(implementation))
            << implementation << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
            << true;
        QTest::addRow("%s: none can be kept", qPrintable(implementation))
            << implementation << QStringList{QStringLiteral("a run")} << false;
    }
}

// A run's record holds its lines as they were given, in order; where none can be kept, keeping
// one throws and nothing is kept.
void StateContractTest::runRecordHoldsTheRunsLines()
{
    QFETCH(QString, implementation);
    QFETCH(QStringList, lines);
    QFETCH(bool, keepable);
    std::unique_ptr<RunRecordsSubject> subject;
    if (implementation == StateFolder)
        subject = std::make_unique<StateFolderRecords>(m_state->path());
    else
        subject = std::make_unique<FakeRecords>();
    if (!keepable)
        subject->Refuse();
    const std::optional<QString> failure = FailureOf([&] { subject->Records().Keep(lines); });
    QVERIFY2(failure.has_value() != keepable, qPrintable(failure.value_or(QString())));
    QCOMPARE(Texts(subject->Kept()), keepable ? Texts(QList<QStringList>{lines}) : QStringList());
}

// The process id in the name keeps two copies' records of the same moment apart; the moment
// before it makes the names sort by age.
void StateContractTest::runRecordIsNamedByTheProcess()
{
    const QString folder = m_state->filePath(QStringLiteral("runs"));
    StateFolderRunRecords records(folder);
    const QDateTime before = QDateTime::currentDateTime();
    records.Keep({QStringLiteral("Grüße.ods: printed"), QStringLiteral("b.ods: not found")});
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList kept = QDir(folder).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(
        kept.first().endsWith(QStringLiteral("-%1.txt").arg(QCoreApplication::applicationPid())),
        qPrintable(kept.first()));
    const QDateTime named =
        QDateTime::fromString(kept.first().mid(4, 19), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QVERIFY2(named.isValid() && named >= before && named <= after, qPrintable(kept.first()));
    QCOMPARE(Read(folder + QLatin1Char('/') + kept.first()),
             QStringLiteral("Grüße.ods: printed\nb.ods: not found\n").toUtf8());
}

void StateContractTest::runRecordsKeepTheNewestOfTheirOwn_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("usersFiles"); // files of the user's beside the records
    const int kept = StateFolderRunRecords::KeptRecords;
    QTest::newRow("fewer than are kept") << 5 << false;
    QTest::newRow("as many as are kept") << kept << false;
    QTest::newRow("more than are kept: the oldest go") << kept + 3 << false;
    // Only the program's own records go, however alike the names of the others.
    QTest::newRow("the user's files beside them stay") << kept + 3 << true;
}

// Each run's record is a file of its own, named so that names sort by age; only the newest stay,
// and nothing else in the folder goes.
void StateContractTest::runRecordsKeepTheNewestOfTheirOwn()
{
    QFETCH(int, runs);
    QFETCH(bool, usersFiles);
    const QString folder = m_state->filePath(QStringLiteral("runs"));
    StateFolderRunRecords records(folder);
    QVERIFY(QDir().mkpath(folder));
    QStringList users;
    if (usersFiles) {
        users << QStringLiteral("run-2020-notes.txt") << QStringLiteral("notes.txt")
              << QStringLiteral("run-20000101-120000-000-1.txt.bak")
              << QStringLiteral("RUN-20000101-120000-000-2.TXT");
        for (const QString& name : std::as_const(users))
            Write(folder + QLatin1Char('/') + name, "the user's own");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/run-20000101-120000-000-3.txt")));
        users << QStringLiteral("run-20000101-120000-000-3.txt");
#ifndef Q_OS_WIN
        // A link named like a record, to a file of the user's.
        Write(m_state->filePath(QStringLiteral("mine.txt")), "the user's own");
        QVERIFY(QFile::link(m_state->filePath(QStringLiteral("mine.txt")),
                            folder + QStringLiteral("/run-20000101-120000-000-4.txt")));
        users << QStringLiteral("run-20000101-120000-000-4.txt");
#endif
    }
    const QStringList before = Contents(folder);
    for (int run = 1; run <= runs; ++run) {
        WaitForTheNextMillisecond();
        records.Keep({QStringLiteral("run %1").arg(run)});
    }

    QStringList own;
    QStringList others;
    for (const QString& entry : Contents(folder)) {
        if (users.contains(entry.section(QStringLiteral(": "), 0, 0)))
            others << entry;
        else
            own << entry.section(QStringLiteral(": "), 1);
    }
    QStringList newest;
    for (int run = qMax(1, runs - StateFolderRunRecords::KeptRecords + 1); run <= runs; ++run)
        newest << QStringLiteral("run %1\n").arg(run);
    QCOMPARE(own, newest);
    QCOMPARE(others, before);
#ifndef Q_OS_WIN
    if (usersFiles)
        QCOMPARE(Read(m_state->filePath(QStringLiteral("mine.txt"))), QByteArray("the user's own"));
#endif
}

void StateContractTest::runRecordRefusedTouchesNothing_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason"); // in the failure's description; empty: any
    QTest::newRow("a plain file in the records' folder's place")
        << QStringLiteral("runs file") << QStringLiteral("is not a folder");
    QTest::newRow("a plain file in the state folder's place")
        << QStringLiteral("state file") << QStringLiteral("is not a folder");
#ifndef Q_OS_WIN
    // A link (to a folder of the user's own files) is not followed, and none of the files there
    // is touched, however they are named.
    QTest::newRow("the records' folder a link")
        << QStringLiteral("runs link") << QStringLiteral("is a link, not a folder");
    QTest::newRow("the state folder a link")
        << QStringLiteral("state link") << QStringLiteral("is a link, not a folder");
    // No empty or partial file is left; the program's older records, and the user's files beside
    // them, stay as they were.
    QTest::newRow("a full disk") << QStringLiteral("full disk") << QString();
#endif
}

// Where a run's record cannot be kept, keeping it throws, and nothing there is touched.
void StateContractTest::runRecordRefusedTouchesNothing()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    const QString state = m_state->filePath(QStringLiteral("state"));
    const QString runs = state + QStringLiteral("/runs");
    // What may not be touched: the user's folder behind a link, the file in the folder's place,
    // or the records' folder itself.
    QString untouched = m_state->filePath(QStringLiteral("my records"));
    QVERIFY(QDir().mkpath(untouched));
    for (int year = 2000; year < 2030; ++year) {
        Write(untouched + QStringLiteral("/run-%1.txt").arg(year), "the user's own");
        Write(untouched + QStringLiteral("/run-%101011-120000-000-1.txt").arg(year),
              "the user's own");
    }
    StateFolderRunRecords records(runs);
    if (obstacle == QStringLiteral("runs file")) {
        QVERIFY(QDir().mkpath(state));
        Write(runs, "not a folder");
        untouched = runs;
    } else if (obstacle == QStringLiteral("state file")) {
        Write(state, "not a folder");
        untouched = state;
    } else if (obstacle == QStringLiteral("runs link")) {
        QVERIFY(QDir().mkpath(state));
        QVERIFY(QFile::link(untouched, runs));
    } else if (obstacle == QStringLiteral("state link")) {
        QVERIFY(QFile::link(m_state->path(), state));
    } else if (obstacle == QStringLiteral("full disk")) {
        records.Keep({QStringLiteral("the last run")});
        Write(runs + QStringLiteral("/run-2020-notes.txt"), "the user's own");
        untouched = runs;
    }
    const QStringList before = Contents(untouched);
    QVERIFY(!before.isEmpty());

    std::optional<QString> failure;
    {
#ifndef Q_OS_WIN
        std::optional<FullDisk> full;
        if (obstacle == QStringLiteral("full disk"))
            full.emplace();
#endif
        failure = FailureOf([&] { records.Keep({QStringLiteral("a run")}); });
    }
    QVERIFY2(failure, "the record was kept");
    QVERIFY2(failure->contains(reason), qPrintable(*failure));
    QCOMPARE(Contents(untouched), before);
}

void StateContractTest::scratchFoldersOfEndedCopiesGo_data()
{
    QTest::addColumn<QString>("folder"); // whose the folder named with the prefix is
    QTest::addColumn<bool>("goes");
    QTest::newRow("a killed copy's") << QStringLiteral("killed") << true;
    // Its lock, not the lock file's age, shows it alive.
    QTest::newRow("a running copy's, its lock file old") << QStringLiteral("running") << false;
    QTest::newRow("a copy's that ended on its own: gone with it")
        << QStringLiteral("ended") << true;
    QTest::newRow("left by an ended copy, with its profile") << QStringLiteral("left") << true;
    // A lock file of the last minute may be one a starting copy has made but not yet taken.
    QTest::newRow("a starting copy's") << QStringLiteral("starting") << false;
    // A folder without the lock file may be anyone's.
    QTest::newRow("without the lock file") << QStringLiteral("no lock file") << false;
#ifndef Q_OS_WIN
    // Nor is what a link leads to known to be the program's.
    QTest::newRow("a link to a folder with an old lock file") << QStringLiteral("link") << false;
    QTest::newRow("its lock file a link to an old file")
        << QStringLiteral("lock file a link") << false;
#endif
}

// An office profile in a scratch folder outlives its copy when the copy is killed; the next
// start removes it, and leaves this copy's own and other running copies' folders, and folders it
// did not make.
void StateContractTest::scratchFoldersOfEndedCopiesGo()
{
    QFETCH(QString, folder);
    QFETCH(bool, goes);
    const QString prefix = QStringLiteral("dravenholt-test-scratch-%1-%2-")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++m_scratchRows);
    const QString base = QDir::tempPath() + QLatin1Char('/') + prefix;
    ScratchFolder own(prefix);
    QVERIFY(own.IsValid());
    QVERIFY(own.Path().startsWith(base));

    QString path = base + QStringLiteral("other");
    const QString target = m_state->filePath(QStringLiteral("target"));
    std::optional<OtherCopy> other;
    const auto cleanUp = qScopeGuard([&] {
        other.reset();
        if (QFileInfo(path).isSymLink())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    });
    if (folder == QStringLiteral("killed") || folder == QStringLiteral("running") ||
        folder == QStringLiteral("ended")) {
        other.emplace(m_state->path(), QStringList{QStringLiteral("--scratch"), prefix});
        QString text;
        QCOMPARE(other->Number(&text), 1);
        path = other->ReadLine();
        QVERIFY2(QFileInfo::exists(path + QStringLiteral("/copy.lock")), qPrintable(path));
        if (folder == QStringLiteral("killed"))
            other->Kill();
        else if (folder == QStringLiteral("ended"))
            QCOMPARE(other->End(), QStringLiteral("exit code 0"));
        if (folder != QStringLiteral("ended"))
            Age(path + QStringLiteral("/copy.lock"));
    } else if (folder == QStringLiteral("left")) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/user")));
        Write(path + QStringLiteral("/user/registrymodifications.xcu"), "a profile");
        Write(path + QStringLiteral("/copy.lock"), "");
        Age(path + QStringLiteral("/copy.lock"));
    } else if (folder == QStringLiteral("starting")) {
        QVERIFY(QDir().mkpath(path));
        Write(path + QStringLiteral("/copy.lock"), "");
    } else if (folder == QStringLiteral("no lock file")) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/user")));
    } else if (folder == QStringLiteral("link")) {
        QVERIFY(QDir().mkpath(target));
        Write(target + QStringLiteral("/copy.lock"), "");
        Age(target + QStringLiteral("/copy.lock"));
        QVERIFY(QFile::link(target, path));
    } else if (folder == QStringLiteral("lock file a link")) {
        QVERIFY(QDir().mkpath(path));
        Write(m_state->filePath(QStringLiteral("old")), "");
        Age(m_state->filePath(QStringLiteral("old")));
        QVERIFY(QFile::link(m_state->filePath(QStringLiteral("old")),
                            path + QStringLiteral("/copy.lock")));
    }

    ScratchFolder::RemoveLeftovers(prefix);
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !goes);
    if (!goes && folder != QStringLiteral("no lock file"))
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/copy.lock")));
    if (folder == QStringLiteral("link"))
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/copy.lock")));
    QVERIFY(own.IsValid());
    QVERIFY(QFileInfo::exists(own.Path() + QStringLiteral("/copy.lock")));
#ifndef Q_OS_WIN
    QCOMPARE(Mode(own.Path()), mode_t(0700));
#endif
    if (folder == QStringLiteral("running")) {
        // Once killed, the same folder goes.
        other->Kill();
        ScratchFolder::RemoveLeftovers(prefix);
        QVERIFY(!QFileInfo::exists(path));
    }
}

QTEST_GUILESS_MAIN(StateContractTest)
#include "test_state_contract.moc"
