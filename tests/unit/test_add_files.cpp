#include "fakes/FakeDialogs.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeListView.h"
#include "joblist/AddFiles.h"
#include "platform/Failure.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QTest>

using namespace dravenholt;

Q_DECLARE_METATYPE(dravenholt::PathForm)

namespace {

const PathForm Linux{QLatin1Char('/'), false};
const PathForm Windows{QLatin1Char('\\'), true};

QStringList Entries(const FakeListView& list)
{
    QStringList texts;
    for (qint32 i = 1; i <= list.EntryCount(); ++i)
        texts << list.EntryText(i);
    return texts;
}

} // namespace

// "Add Calc File(s)": the chooser's answer, in the system's dialog shape, becomes rows written as
// the system writes paths.
class AddFilesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void answers_data();
    void answers();
    void tooManyFilesLeavesTheListAlone();
    void aFailingChooserIsReported();

private:
    FakeListView m_list;
    FakeDialogs m_dialogs;
    FakeFileSystem m_fileSystem;
    ApplicationTitle m_title;
    ErrorReport m_report{m_dialogs, m_title};
};

void AddFilesTest::init()
{
    m_list.ClearEntries();
    m_list.AppendEntry(QStringLiteral("already there"));
    m_dialogs.messages.clear();
    m_dialogs.requests.clear();
    m_dialogs.chosenFiles.clear();
}

void AddFilesTest::answers_data()
{
    QTest::addColumn<PathForm>("form");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("added");
    const auto several = &FakeDialogs::Answer;
    QTest::newRow("cancel") << Linux << QString() << QStringList();
    QTest::newRow("one file, exactly as returned")
        << Linux << QStringLiteral("/d/My Files//a b.ods")
        << QStringList{QStringLiteral("/d/My Files//a b.ods")};
    QTest::newRow("three files in the dialog's order")
        << Linux
        << several(QStringLiteral("/d/May"),
                   {QStringLiteral("c.ods"), QStringLiteral("a.ods"), QStringLiteral("b.ods")})
        << QStringList{QStringLiteral("/d/May/c.ods"), QStringLiteral("/d/May/a.ods"),
                       QStringLiteral("/d/May/b.ods")};
    QTest::newRow("several at the root")
        << Linux << several(QStringLiteral("/"), {QStringLiteral("a.ods"), QStringLiteral("b.ods")})
        << QStringList{QStringLiteral("/a.ods"), QStringLiteral("/b.ods")};
    QTest::newRow("a file already in the list comes again")
        << Linux
        << several(QStringLiteral("/d"), {QStringLiteral("x.ods"), QStringLiteral("x.ods")})
        << QStringList{QStringLiteral("/d/x.ods"), QStringLiteral("/d/x.ods")};
    QTest::newRow("Windows: one file")
        << Windows << QStringLiteral("C:\\Users\\me\\Sales 2020.ods")
        << QStringList{QStringLiteral("C:\\Users\\me\\Sales 2020.ods")};
    QTest::newRow("Windows: several in a folder")
        << Windows
        << several(QStringLiteral("C:\\Users\\me"),
                   {QStringLiteral("b.ods"), QStringLiteral("a.ods")})
        << QStringList{QStringLiteral("C:\\Users\\me\\b.ods"),
                       QStringLiteral("C:\\Users\\me\\a.ods")};
    QTest::newRow("Windows: several at a drive root")
        << Windows
        << several(QStringLiteral("D:\\"), {QStringLiteral("a.ods"), QStringLiteral("b.ods")})
        << QStringList{QStringLiteral("D:\\a.ods"), QStringLiteral("D:\\b.ods")};
    QTest::newRow("Windows: several in a network folder")
        << Windows
        << several(QStringLiteral("\\\\server\\share\\May"),
                   {QStringLiteral("a.ods"), QStringLiteral("b.ods")})
        << QStringList{QStringLiteral("\\\\server\\share\\May\\a.ods"),
                       QStringLiteral("\\\\server\\share\\May\\b.ods")};
    // Slashes are no separators there, and a backslash is an ordinary letter here.
    QTest::newRow("Linux: a backslash in a name")
        << Linux
        << several(QStringLiteral("/d"), {QStringLiteral("a\\\\b.ods"), QStringLiteral("c.ods")})
        << QStringList{QStringLiteral("/d/a\\\\b.ods"), QStringLiteral("/d/c.ods")};
}

void AddFilesTest::answers()
{
    QFETCH(PathForm, form);
    QFETCH(QString, answer);
    QFETCH(QStringList, added);
    m_fileSystem.form = form;
    m_dialogs.chosenFiles.enqueue(answer);
    AddFiles(m_list, m_dialogs, m_fileSystem, m_report, m_title).AddChosenFiles();
    QCOMPARE(Entries(m_list), QStringList{QStringLiteral("already there")} + added);
    QCOMPARE(m_dialogs.requests.size(), 1);
    const auto& request = m_dialogs.requests.first();
    QCOMPARE(request.kind, QStringLiteral("open"));
    QCOMPARE(request.title, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    QCOMPARE(
        request.text,
        QStringLiteral("Calc Spreadsheets (*.ods;*.ots;*.sxc;*.stc)|*.ods;*.ots;*.sxc;*.stc|All "
                       "Files (*.*)|*.*"));
    QVERIFY(m_dialogs.messages.isEmpty());
}

void AddFilesTest::tooManyFilesLeavesTheListAlone()
{
    m_dialogs.chosenFiles.enqueue(FakeDialogs::TooManyFiles());
    AddFiles(m_list, m_dialogs, m_fileSystem, m_report, m_title).AddChosenFiles();
    QCOMPARE(Entries(m_list), QStringList{QStringLiteral("already there")});
    QCOMPARE(m_dialogs.messages.size(), 1);
    const auto& box = m_dialogs.messages.first();
    QCOMPARE(box.text, QStringLiteral("You've selected too many files to add.\r\rPlease try adding "
                                      "via the \"Add All\" button."));
    QCOMPARE(box.title, QStringLiteral("Dravenholt"));
    QCOMPARE(box.icon, MessageIcon::None);
    QCOMPARE(box.buttons, MessageButtons::Ok);
}

// Any other failure of the chooser is the error report's, at the chooser's step.
void AddFilesTest::aFailingChooserIsReported()
{
    m_dialogs.openFailure =
        Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
    AddFiles(m_list, m_dialogs, m_fileSystem, m_report, m_title).AddChosenFiles();
    QCOMPARE(Entries(m_list), QStringList{QStringLiteral("already there")});
    QCOMPARE(m_dialogs.Lines(), QStringList{QStringLiteral("112")});
    QVERIFY2(m_dialogs.messages.first().text.contains(QStringLiteral("PushButton1_Click")),
             qPrintable(m_dialogs.messages.first().text));
}

QTEST_GUILESS_MAIN(AddFilesTest)
#include "test_add_files.moc"
