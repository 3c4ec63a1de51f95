#include "fakes/FakePrinters.h"
#include "helpers/FullDisk.h"
#include "platform/state/CopySlot.h"
#include "platform/state/StateFileJournal.h"
#include "printing/DefaultPrinterSwitcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace dravenholt;
using namespace dravenholt::testing;

// The default printer a run switches, journalled on a real state folder, with the print system
// in memory: the switch is made only once it is journalled, an ended copy's switch is undone at
// the next start, and only names of printers the print system has go back. The state files
// themselves (slots, records, which copies run) are tests/contract/test_state_contract's.
class JournalTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void switchIsMadeOnlyWhenJournalled_data();
    void switchIsMadeOnlyWhenJournalled();
    void recordOfAnEndedCopyIsUndone_data();
    void recordOfAnEndedCopyIsUndone();
    void namesWithBlanksComeBackWhereThePrintSystemHasThem_data();
    void namesWithBlanksComeBackWhereThePrintSystemHasThem();
    void recordNotWholeCountsAsNone_data();
    void recordNotWholeCountsAsNone();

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
    DefaultPrinterSwitcher switcher(*m_printers, journal);
    switcher.RepairAfterEndedCopies();
    QCOMPARE(m_printers->defaultPrinter, after);
    QCOMPARE(m_printers->defaultChanges, QStringList{after});
    QVERIFY(!QFile::exists(file));
}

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
    DefaultPrinterSwitcher switcher(*m_printers, journal);
    switcher.RepairAfterEndedCopies();
    QCOMPARE(m_printers->defaultPrinter, QStringLiteral("B"));
    QVERIFY(m_printers->defaultChanges.isEmpty());
    QVERIFY(!QFile::exists(file));
}

QTEST_GUILESS_MAIN(JournalTest)
#include "test_journal.moc"
