#include "helpers/EntryTexts.h"
#include "helpers/FormFixture.h"
#include "platform/ListView.h"
#include "shell/Scramble.h"
#include "window/Samples.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace dravenholt;
using namespace dravenholt::testing;

class SamplesAndSkinTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void missingOrEmptyFolderRecordsAtEveryStart_data();
    void missingOrEmptyFolderRecordsAtEveryStart();
    void recordsOnceAndLoadsInRecordedOrder();
    void loadSkipsWhatIsGoneOrAlreadyListed();
    void movedProgramFolder();

    void noSkinKeepsTheDesignedLook();
    void styleSheetSkin();
    void unreadableSkinIsReportedAndStartUpGoesOn();

private:
    QString Samples(const QString& name = QString()) const
    {
        // As the list shows them: written with the system's separator.
        return QDir::toNativeSeparators(
            m_fixture->programFolder.filePath(QStringLiteral("Samples/") + name));
    }
    void MakeSamples(const QStringList& names);
    QString StoredList() const
    {
        return UnscrambleText(m_fixture->settings.values.value(QStringLiteral("Snapshot")),
                              SampleKey(), m_fixture->codePage);
    }

    std::unique_ptr<FormFixture> m_fixture;
};

void SamplesAndSkinTest::init()
{
    m_fixture = std::make_unique<FormFixture>();
}

void SamplesAndSkinTest::cleanup()
{
    m_fixture.reset();
}

void SamplesAndSkinTest::MakeSamples(const QStringList& names)
{
    QDir().mkpath(Samples());
    for (const QString& name : names) {
        QFile file(Samples(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void SamplesAndSkinTest::missingOrEmptyFolderRecordsAtEveryStart_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

void SamplesAndSkinTest::missingOrEmptyFolderRecordsAtEveryStart()
{
    QFETCH(bool, folderExists);
    if (folderExists)
        MakeSamples({});
    m_fixture->Open();
    QCOMPARE(m_fixture->settings.writes.count(QStringLiteral("Snapshot")), 2); // 108 and 124
    QCOMPARE(
        m_fixture->settings.values.value(QStringLiteral("Snapshot"), QStringLiteral("<missing>")),
        QString());
    m_fixture->Open(); // the next start records again
    QCOMPARE(m_fixture->settings.writes.count(QStringLiteral("Snapshot")), 4);

    m_fixture->dialogs.answers.enqueue(MessageAnswer::Yes);
    QTest::mouseClick(m_fixture->Control<QPushButton>("PushButton7"), Qt::LeftButton);
    QCOMPARE(EntryTexts(m_fixture->form->JobList()), QStringList());
    QCOMPARE(m_fixture->Boxes(), QStringList{Samples::OpenFolderQuestion()});
    QCOMPARE(m_fixture->desktop.openedFolders, QStringList{Samples()});
}

void SamplesAndSkinTest::recordsOnceAndLoadsInRecordedOrder()
{
    MakeSamples(
        {QStringLiteral("Sales.ods"), QStringLiteral("invoice.ods"), QStringLiteral(".directory")});
    m_fixture->Open();
    // Hidden files are recorded too, in listing order.
    QCOMPARE(StoredList(), QStringList({Samples(QStringLiteral(".directory")),
                                        Samples(QStringLiteral("invoice.ods")),
                                        Samples(QStringLiteral("Sales.ods"))})
                               .join(QLatin1Char('|')));
    QCOMPARE(m_fixture->settings.writes.count(QStringLiteral("Snapshot")), 1);
    m_fixture->Open();
    QCOMPARE(m_fixture->settings.writes.count(QStringLiteral("Snapshot")),
             1); // stored: not recorded again

    MakeSamples({QStringLiteral("added later.ods")});
    m_fixture->dialogs.answers.enqueue(MessageAnswer::No);
    QTest::mouseClick(m_fixture->Control<QPushButton>("PushButton7"), Qt::LeftButton);
    QCOMPARE(
        EntryTexts(m_fixture->form->JobList()),
        QStringList({Samples(QStringLiteral(".directory")), Samples(QStringLiteral("invoice.ods")),
                     Samples(QStringLiteral("Sales.ods"))}));
    QCOMPARE(m_fixture->dialogs.messages.last().title, QStringLiteral("Dravenholt"));
    QCOMPARE(m_fixture->dialogs.messages.last().buttons, MessageButtons::YesNo);
    QVERIFY(m_fixture->desktop.openedFolders.isEmpty());

    // Pressed again: everything is in the list already; the question still comes.
    QTest::mouseClick(m_fixture->Control<QPushButton>("PushButton7"), Qt::LeftButton);
    QCOMPARE(EntryTexts(m_fixture->form->JobList()).size(), 3);
    QCOMPARE(m_fixture->dialogs.messages.size(), 2);
}

void SamplesAndSkinTest::loadSkipsWhatIsGoneOrAlreadyListed()
{
    MakeSamples({QStringLiteral("a.ods"), QStringLiteral("b.ods"), QStringLiteral("c.ods")});
    m_fixture->Open();
    QVERIFY(QFile::remove(Samples(QStringLiteral("b.ods"))));
    ListView& list = m_fixture->form->JobList();
    list.AppendEntry(Samples(QStringLiteral("C.ODS"))); // differs only in case: not the same entry
    QTest::mouseClick(m_fixture->Control<QPushButton>("PushButton7"), Qt::LeftButton);
    QCOMPARE(EntryTexts(m_fixture->form->JobList()),
             QStringList({Samples(QStringLiteral("C.ODS")), Samples(QStringLiteral("a.ods")),
                          Samples(QStringLiteral("c.ods"))}));
}

void SamplesAndSkinTest::movedProgramFolder()
{
    MakeSamples({QStringLiteral("a.ods")});
    m_fixture->Open();
    const QString recorded = m_fixture->settings.values.value(QStringLiteral("Snapshot"));

    // The same user starts a copy in another folder; the old one is gone.
    FormFixture moved;
    moved.settings.values.insert(QStringLiteral("Snapshot"), recorded);
    QDir().mkpath(moved.programFolder.filePath(QStringLiteral("Samples")));
    QFile::copy(Samples(QStringLiteral("a.ods")),
                moved.programFolder.filePath(QStringLiteral("Samples/a.ods")));
    m_fixture.reset();
    moved.Open();
    moved.dialogs.answers.enqueue(MessageAnswer::Yes);
    QTest::mouseClick(moved.Control<QPushButton>("PushButton7"), Qt::LeftButton);
    QCOMPARE(moved.form->JobList().EntryCount(), 0);
    QCOMPARE(moved.desktop.openedFolders,
             QStringList{QDir::toNativeSeparators(
                 moved.programFolder.filePath(QStringLiteral("Samples/")))});
}

void SamplesAndSkinTest::noSkinKeepsTheDesignedLook()
{
    m_fixture->Open();
    QCOMPARE(m_fixture->form->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(m_fixture->form->styleSheet().isEmpty());
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
}

void SamplesAndSkinTest::styleSheetSkin()
{
    const QString sheet =
        QStringLiteral("QPushButton { background: #dde7f0; border: 1px solid #7d8c99; }");
    QDir().mkpath(m_fixture->programFolder.filePath(QStringLiteral("x")));
    QFile skin(m_fixture->programFolder.filePath(QStringLiteral("x/o.cjs")));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write(sheet.toUtf8());
    skin.close();
    m_fixture->Open();
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
    QCOMPARE(m_fixture->form->styleSheet(), sheet);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(m_fixture->form->palette().color(QPalette::Window), buttonFace);
    QCOMPARE(m_fixture->Control<QGroupBox>("Frame1")->palette().color(QPalette::Window),
             buttonFace);
    qApp->setStyleSheet(QString());
}

void SamplesAndSkinTest::unreadableSkinIsReportedAndStartUpGoesOn()
{
    QDir().mkpath(m_fixture->programFolder.filePath(QStringLiteral("x")));
    QFile skin(m_fixture->programFolder.filePath(QStringLiteral("x/o.cjs")));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    // Its length from the array: the text holds a NUL, so it cannot be measured as a string.
    static const char bytes[] = "\xff\xfe\x00\x01 not a style sheet";
    skin.write(QByteArray(bytes, sizeof bytes - 1));
    skin.close();
    m_fixture->Open();
    QCOMPARE(m_fixture->Boxes(), QStringList{QStringLiteral("100")});
    QVERIFY(
        m_fixture->dialogs.messages.first().text.contains(QStringLiteral("Form_Load at line 100")));
    QCOMPARE(m_fixture->form->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));
    QVERIFY(m_fixture->form->isVisible());
    QCOMPARE(m_fixture->form->windowTitle(), QStringLiteral("Dravenholt"));
}

QTEST_MAIN(SamplesAndSkinTest)
#include "test_samples_and_skin.moc"
