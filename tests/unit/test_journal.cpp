#include "fakes/FakePrinters.h"
#include "platform/state/CopySlot.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolderRunRecords.h"
#include "printing/DefaultPrinterSwitcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace dravenholt;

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
    void runRecordsKeepTheNewest();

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
    QTest::addColumn<bool>("switched");
    QTest::newRow("usable") << QStringLiteral("usable") << true;
    QTest::newRow("a plain file in its place") << QStringLiteral("file") << false;
    QTest::newRow("below a plain file") << QStringLiteral("below a file") << false;
}

void JournalTest::switchIsMadeOnlyWhenJournalled()
{
    QFETCH(QString, folder);
    QFETCH(bool, switched);
    QString state = m_state->filePath(QStringLiteral("dravenholt"));
    if (folder == QStringLiteral("file")) {
        Write(state, "not a folder");
    } else if (folder == QStringLiteral("below a file")) {
        Write(state, "not a folder");
        state += QStringLiteral("/deeper");
    }
    CopySlot slot(state);
    QCOMPARE(slot.Number() > 0, switched);
    StateFileJournal journal(slot);
    DefaultPrinterSwitcher switcher(*m_printers, journal);

    switcher.SwitchTo(QStringLiteral("A"), QStringLiteral("B"));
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

QTEST_GUILESS_MAIN(JournalTest)
#include "test_journal.moc"
