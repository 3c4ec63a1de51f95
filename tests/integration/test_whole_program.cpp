#include "app/RealServices.h"
#include "helpers/CupsHarness.h"
#include "helpers/Spreadsheets.h"
#include "platform/ListView.h"
#include "shell/window/Form1.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace dravenholt;
using namespace dravenholt::testing;

// The whole program as a user meets it: installed under a prefix, started with every real
// adapter (dialogs, settings, CUPS, the office, the fixed wait), filled through its buttons
// and dialogs, printing onto a private cupsd.
class WholeProgramTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typicalRun();

private:
    // Answers the next modal dialog of type T once it is up, while the click that opens it
    // waits.
    template <typename T> void WhenShown(std::function<void(T*)> answer);
    // Types a path into the chooser's name field, as the user would.
    static void Type(QFileDialog* chooser, const QString& path)
    {
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
    }
    void Click(const char* name)
    {
        m_form->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    std::optional<CupsHarness> m_cups;
    QTemporaryDir m_dir;
    QString m_program;
    QStringList m_answered;
    std::unique_ptr<Form1> m_form;
};

template <typename T> void WholeProgramTest::WhenShown(std::function<void(T*)> answer)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            m_answered << QString::fromLatin1(T::staticMetaObject.className());
            answer(dialog);
        }
    });
    poll->start(50);
}

void WholeProgramTest::initTestCase()
{
    m_cups.emplace();
    QVERIFY2(m_cups->Start().isEmpty(), "no private cupsd");
    m_cups->AddQueue(QStringLiteral("Alpha"));
    m_cups->AddQueue(QStringLiteral("Beta"));
    m_cups->SetDefault(QStringLiteral("Alpha"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));

    QProcess install;
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), QStringLiteral(DRAVENHOLT_BUILD_DIR),
                   QStringLiteral("--prefix"), m_dir.filePath(QStringLiteral("prefix"))});
    QVERIFY(install.waitForFinished(120000) && install.exitCode() == 0);
    m_program = m_dir.filePath(QStringLiteral("prefix/lib/dravenholt"));

    // The user's own spreadsheets, made by an office of their own.
    UnoOptions own = DefaultUnoOptions();
    own.profileFolder = m_dir.filePath(QStringLiteral("maker-profile"));
    own.pipeName = QStringLiteral("dravenholt-maker-%1").arg(QCoreApplication::applicationPid());
    ModuleAutomation maker(m_program + QStringLiteral("/dravenholt-uno.so"), own);
    MakeSpreadsheet(maker, m_dir.filePath(QStringLiteral("My Files/Budget.ods")),
                    QStringLiteral("MARKER-BUDGET"));
    MakeSpreadsheet(maker, m_dir.filePath(QStringLiteral("Reports/2026/March.ods")),
                    QStringLiteral("MARKER-MARCH"));
    MakeSpreadsheet(maker, m_dir.filePath(QStringLiteral("Reports/April.ods")),
                    QStringLiteral("MARKER-APRIL"));
}

void WholeProgramTest::cleanupTestCase()
{
    m_form.reset();
    m_cups.reset();
}

void WholeProgramTest::typicalRun()
{
    RealServices services(m_program);
    CupsPrinters& printers = services.Printers();
    m_form = std::make_unique<Form1>(services.ForWindow());
    m_form->Form_Load();
    QVERIFY(!m_form->EndRequested());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // The samples; the offer to open their folder is declined.
    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    Click("PushButton7");
    // One file chosen in the file chooser.
    WhenShown<QFileDialog>([this](QFileDialog* chooser) {
        Type(chooser, m_dir.filePath(QStringLiteral("My Files/Budget.ods")));
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    });
    Click("PushButton1");
    // A folder through "Add All Calc Files In Folder", the extension prefilled.
    WhenShown<QInputDialog>([this](QInputDialog* input) {
        QCOMPARE(input->textValue(), QStringLiteral("ods"));
        WhenShown<QFileDialog>([this](QFileDialog* chooser) {
            Type(chooser, m_dir.filePath(QStringLiteral("Reports")));
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        });
        input->accept();
    });
    Click("PushButton4");

    ListView& list = m_form->JobList();
    const QString samples = m_program + QStringLiteral("/Samples/");
    QStringList expected{samples + QStringLiteral("Invoice 1047.ods"),
                         samples + QStringLiteral("Sales Summary 2026.ods"),
                         samples + QStringLiteral("Train Timetable.ods"),
                         m_dir.filePath(QStringLiteral("My Files/Budget.ods")),
                         m_dir.filePath(QStringLiteral("Reports/April.ods")),
                         m_dir.filePath(QStringLiteral("Reports/2026/March.ods"))};
    QStringList texts;
    for (qint32 i = 1; i <= list.EntryCount(); ++i)
        texts << list.EntryText(i);
    QCOMPARE(texts, expected);

    // The budget goes first: selected, moved up three times.
    list.SelectEntry(4);
    for (int i = 0; i < 3; ++i)
        Click("PushButton3");
    expected.move(3, 0);

    auto* combo = m_form->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QCOMPARE(combo->currentText(), QStringLiteral("Alpha"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Beta")));

    WhenShown<QMessageBox>([](QMessageBox* box) {
        QCOMPARE(box->text(), QStringLiteral("Done."));
        box->button(QMessageBox::Ok)->click();
    });
    Click("PushButton2");
    QCOMPARE(m_answered, QStringList({QStringLiteral("QMessageBox"), QStringLiteral("QFileDialog"),
                                      QStringLiteral("QInputDialog"), QStringLiteral("QFileDialog"),
                                      QStringLiteral("QMessageBox")}));

    const QStringList markers{
        QStringLiteral("Budget"),           QStringLiteral("MARKER-BUDGET"),
        QStringLiteral("Invoice No. 1047"), QStringLiteral("Quarterly Sales Summary 2026"),
        QStringLiteral("Riverside Line"),   QStringLiteral("MARKER-APRIL"),
        QStringLiteral("MARKER-MARCH")};
    QVERIFY(m_cups->WaitForJobs(QStringLiteral("Beta"), 6, 120000));
    const auto jobs = m_cups->Jobs(QStringLiteral("Beta"));
    QCOMPARE(jobs.size(), 6);
    QVERIFY(PdfText(jobs[0].dataFile).contains(markers[1]));
    QVERIFY(PdfText(jobs[1].dataFile).contains(markers[2]));
    QVERIFY(PdfText(jobs[2].dataFile).contains(markers[3]));
    QVERIFY(PdfText(jobs[3].dataFile).contains(markers[4]));
    QVERIFY(PdfText(jobs[4].dataFile).contains(markers[5]));
    QVERIFY(PdfText(jobs[5].dataFile).contains(markers[6]));
    QVERIFY(m_cups->Jobs(QStringLiteral("Alpha")).isEmpty());
    QCOMPARE(printers.DefaultPrinter(), QStringLiteral("Alpha"));
    m_form.reset();
}

QTEST_MAIN(WholeProgramTest)
#include "test_whole_program.moc"
