#include "platform/state/CopySlot.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolderRunRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace dravenholt;

namespace {

// A second running copy holding a slot: started, asked its number, ended as a killed process
// ends.
class OtherCopy final {
public:
    explicit OtherCopy(const QString& folder)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/slot_holder.exe"),
                        {QDir::toNativeSeparators(folder)});
    }
    ~OtherCopy() { Kill(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // The number it holds, or a text that says why there is none.
    QString Number()
    {
        if (!m_process.waitForStarted(30000))
            return QStringLiteral("not started: ") + m_process.errorString();
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QStringLiteral("no number: ") + m_process.errorString();
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    // As the system ends a process: no code of its own runs.
    void Kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    file.write(bytes);
}

} // namespace

// The state a running copy keeps, on Windows: the lowest free slot held by a lock the system lets
// go of however the process ends, the journal that tells running copies from ended ones by those
// locks, the run records, and where all of it lives.
class WindowsStateTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void slotsInOneProcess();
    void noSlotWhereNoFolderCanBe();
    void slotOfAKilledCopyComesFree();
    void journalTellsRunningFromEndedCopies();
    void runRecordIsNamedByTheProcess();
    void stateFolderIsTheLocalApplicationData();

private:
    std::optional<QTemporaryDir> m_state;
};

void WindowsStateTest::init()
{
    m_state.emplace();
    QVERIFY(m_state->isValid());
}

// Each slot is a lock of its own, this process's other slots included; a freed number is the
// lowest free one again.
void WindowsStateTest::slotsInOneProcess()
{
    const QString state = m_state->filePath(QStringLiteral("Dravenholt"));
    auto first = std::make_unique<CopySlot>(state);
    CopySlot second(state);
    QCOMPARE(first->Number(), 1);
    QCOMPARE(second.Number(), 2);
    QCOMPARE(second.Key(), QStringLiteral("2"));
    QVERIFY(CopySlot::IsHeld(state, 1));
    QVERIFY(CopySlot::IsHeld(state, 2));
    QVERIFY(!CopySlot::IsHeld(state, 3));
    // A held lock file is not deleted from under its copy.
    QVERIFY(!QFile::remove(state + QStringLiteral("/copy-1.lock")));

    first.reset();
    QVERIFY(!CopySlot::IsHeld(state, 1));
    QVERIFY(CopySlot::IsHeld(state, 2));
    CopySlot third(state);
    QCOMPARE(third.Number(), 1);
}

// Below a plain file no lock file can be made: no number, and the process id keys the copy.
void WindowsStateTest::noSlotWhereNoFolderCanBe()
{
    const QString file = m_state->filePath(QStringLiteral("Dravenholt"));
    Write(file, "not a folder");
    CopySlot slot(file + QStringLiteral("/deeper"));
    QCOMPARE(slot.Number(), 0);
    QCOMPARE(slot.Key(), QStringLiteral("pid%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(!CopySlot::IsHeld(file + QStringLiteral("/deeper"), 1));
}

// Another process's slot is held while it runs, and comes free when it is killed: the system
// lets go of the lock.
void WindowsStateTest::slotOfAKilledCopyComesFree()
{
    const QString state = m_state->path();
    OtherCopy other(state);
    QCOMPARE(other.Number(), QStringLiteral("1"));
    {
        CopySlot own(state);
        QCOMPARE(own.Number(), 2);
    }
    QVERIFY(CopySlot::IsHeld(state, 1));
    other.Kill();
    QVERIFY(!CopySlot::IsHeld(state, 1));
    CopySlot own(state);
    QCOMPARE(own.Number(), 1);
}

// The record of a copy that runs is one of the running copies', and becomes a leftover once it
// has been killed; this copy's own record is written whole and goes when removed.
void WindowsStateTest::journalTellsRunningFromEndedCopies()
{
    const QString state = m_state->path();
    OtherCopy other(state);
    QCOMPARE(other.Number(), QStringLiteral("1"));
    const QString othersRecord = state + QStringLiteral("/copy-1.default-printer");
    Write(othersRecord, "previous=Office Jet\r\nchosen=PDF\r\n");
    CopySlot slot(state);
    QCOMPARE(slot.Number(), 2);
    StateFileJournal journal(slot);

    journal.Record({QStringLiteral("Office Jet"), QStringLiteral("Label printer")});
    QFile own(state + QStringLiteral("/copy-2.default-printer"));
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("previous=Office Jet\nchosen=Label printer\n"));
    own.close();
    const DefaultPrinterSwitch others{QStringLiteral("Office Jet"), QStringLiteral("PDF")};
    QCOMPARE(journal.OfRunningCopies(), QList<DefaultPrinterSwitch>{others});
    QVERIFY(journal.LeftByEndedCopies().isEmpty());

    other.Kill();
    QVERIFY(journal.OfRunningCopies().isEmpty());
    const QList<DefaultPrinterJournal::Leftover> leftovers = journal.LeftByEndedCopies();
    QCOMPARE(leftovers.size(), 1);
    QCOMPARE(QDir::cleanPath(leftovers.first().key), QDir::cleanPath(othersRecord));
    QCOMPARE(leftovers.first().change, others);
    journal.Forget(leftovers.first().key);
    QVERIFY(!QFile::exists(othersRecord));

    journal.Remove();
    QVERIFY(!own.exists());
}

// The process id in the name keeps two copies' records of the same moment apart.
void WindowsStateTest::runRecordIsNamedByTheProcess()
{
    const QString folder = m_state->filePath(QStringLiteral("runs"));
    StateFolderRunRecords records(folder);
    records.Keep({QStringLiteral("Grüße.ods: printed"), QStringLiteral("b.ods: not found")});
    const QStringList kept = QDir(folder).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(
        kept.first().endsWith(QStringLiteral("-%1.txt").arg(QCoreApplication::applicationPid())),
        qPrintable(kept.first()));
    QFile record(folder + QLatin1Char('/') + kept.first());
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(record.readAll()),
             QStringLiteral("Grüße.ods: printed\nb.ods: not found\n"));
}

// %LOCALAPPDATA%\Dravenholt: this machine's, not roaming, whatever the executable is called.
void WindowsStateTest::stateFolderIsTheLocalApplicationData()
{
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    QVERIFY(!local.isEmpty());
    QCOMPARE(QDir::toNativeSeparators(StateFileJournal::StateFolder()).toLower(),
             (QDir::toNativeSeparators(QDir::cleanPath(local)) + QStringLiteral("\\Dravenholt"))
                 .toLower());
}

QTEST_GUILESS_MAIN(WindowsStateTest)
#include "test_windows_state.moc"
