#include "helpers/EntryTexts.h"
#include "helpers/FormFixture.h"
#include "joblist/AddFiles.h"
#include "platform/ListView.h"
#include "platform/WindowCursor.h"
#include "platform/qt/QtDialogs.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dravenholt;
using namespace dravenholt::testing;

class AddingTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileChooserMakeUp();
    void chosenFilesInNamedOrder_data();
    void chosenFilesInNamedOrder();
    void chooserAnswer_data();
    void chooserAnswer();

    void filesFromSeveralFolders_data();
    void filesFromSeveralFolders();
    void addAllInFolder_data();
    void addAllInFolder();
    void addAllRemembersExtensionAndFolder();
    void cancelledPrompts();
    void hourglassDuringScanBlocksOnlyEditing();

    void dropsReachTheRuleFromEveryPartOfTheList();
    void namesThatAreNotTextAreReported();

private:
    QString T(const QString& relative = QString()) const
    {
        return m_tree.path() + QStringLiteral("/T/") + relative;
    }
    void Click(const char* button)
    {
        QTest::mouseClick(m_fixture->Control<QPushButton>(button), Qt::LeftButton);
    }
    // Dropped over the list's rows, or over the given part of the list.
    bool Drop(QMimeData* data, QWidget* over = nullptr);

    QTemporaryDir m_tree;
    std::unique_ptr<FormFixture> m_fixture;
};

void AddingTest::initTestCase()
{
    for (const char* name : {"x.ods", ".h.ods", ".ro.ods", "~t.ods", "Y.ODS", "notes.txt",
                             "sub/s.ods", "sub/deeper/d.ods", "sub2/t.ods", "Grüße #1.ods"}) {
        const QString path = T(QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(T(QStringLiteral("empty"))));
    QVERIFY(QFile::setPermissions(T(QStringLiteral(".ro.ods")), QFileDevice::ReadOwner));
}

void AddingTest::init()
{
    m_fixture = std::make_unique<FormFixture>();
    m_fixture->Open();
}

void AddingTest::cleanup()
{
    m_fixture.reset();
}

// The chooser shows the program's captions word for word and filters by the program's own
// patterns: "*.*" takes names without a dot too, and case does not matter.
void AddingTest::fileChooserMakeUp()
{
    QTemporaryDir folder;
    for (const char* name : {"a.ods", "B.STC", "c.txt", "no dot", "d.ods.bak"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("sub"))));
    const auto dialog = QtDialogs::BuildFileDialog(AddFiles::Title(), AddFiles::Filter());
    QCOMPARE(dialog->windowTitle(), AddFiles::Title());
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(dialog->nameFilters(),
             QStringList({QStringLiteral("Calc Spreadsheets (*.ods;*.ots;*.sxc;*.stc)"),
                          QStringLiteral("All Files (*.*)")}));
    QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters().first());

    // The chooser's own file model, with no proxy between it and the chooser's views.
    QVERIFY(!dialog->proxyModel());
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model);
    dialog->setDirectory(folder.path());
    const auto shown = [&] {
        const QModelIndex root = model->index(folder.path());
        QStringList names;
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex index = model->index(row, 0, root);
            names << index.data().toString() + (model->flags(index) & Qt::ItemIsEnabled
                                                    ? QString()
                                                    : QStringLiteral(" (grey)"));
        }
        return names;
    };
    // In the file model's own order: folders first.
    QTRY_COMPARE(shown(), QStringList({QStringLiteral("sub"), QStringLiteral("a.ods"),
                                       QStringLiteral("B.STC")}));
    // The user's choice of the other caption.
    Q_EMIT dialog->filterSelected(dialog->nameFilters().at(1));
    QTRY_COMPARE(shown(), QStringList({QStringLiteral("sub"), QStringLiteral("a.ods"),
                                       QStringLiteral("B.STC"), QStringLiteral("c.txt"),
                                       QStringLiteral("d.ods.bak"), QStringLiteral("no dot")}));
}

void AddingTest::chosenFilesInNamedOrder_data()
{
    QTest::addColumn<QStringList>("chosen"); // as Qt's selection has them
    QTest::addColumn<QString>("named");      // the chooser's name box
    QTest::addColumn<QStringList>("ordered");
    const QStringList ab{QStringLiteral("/d/a.ods"), QStringLiteral("/d/abc.ods")};
    const QStringList ba{QStringLiteral("/d/abc.ods"), QStringLiteral("/d/a.ods")};
    QTest::newRow("typed in the other order")
        << ab << QStringLiteral("\"abc.ods\" \"a.ods\"") << ba;
    QTest::newRow("already in order") << ba << QStringLiteral("\"abc.ods\" \"a.ods\"") << ba;
    QTest::newRow("one name, unquoted")
        << QStringList{QStringLiteral("/d/a.ods")} << QStringLiteral("a.ods")
        << QStringList{QStringLiteral("/d/a.ods")};
    QTest::newRow("full paths from two folders")
        << QStringList{QStringLiteral("/e/plain/b.ods"), QStringLiteral("/e/x.ods")}
        << QStringLiteral("\"/e/x.ods\" \"/e/plain/b.ods\"")
        << QStringList{QStringLiteral("/e/x.ods"), QStringLiteral("/e/plain/b.ods")};
    QTest::newRow("a name typed twice comes once")
        << QStringList{QStringLiteral("/d/a.ods")} << QStringLiteral("\"a.ods\" \"a.ods\"")
        << QStringList{QStringLiteral("/d/a.ods")};
    // One file whose name holds a quote, as Qt writes a single choice: unquoted.
    QTest::newRow("one name holding a quote")
        << QStringList{QStringLiteral("/d/a\"b.ods")} << QStringLiteral("a\"b.ods")
        << QStringList{QStringLiteral("/d/a\"b.ods")};
    QTest::newRow("a file the box does not name goes last")
        << QStringList{QStringLiteral("/d/z.ods"), QStringLiteral("/d/abc.ods"),
                       QStringLiteral("/d/a.ods")}
        << QStringLiteral("\"a.ods\" \"abc.ods\"")
        << QStringList{QStringLiteral("/d/a.ods"), QStringLiteral("/d/abc.ods"),
                       QStringLiteral("/d/z.ods")};
}

// Every chosen file comes back, in the order the chooser's name box gives them.
void AddingTest::chosenFilesInNamedOrder()
{
    QFETCH(QStringList, chosen);
    QFETCH(QString, named);
    QFETCH(QStringList, ordered);
    QCOMPARE(QtDialogs::InNamedOrder(chosen, named, QStringLiteral("/d")), ordered);
    // The names the chooser checks are the files themselves.
    for (const QString& file : ordered)
        QVERIFY2(QtDialogs::NamedPaths(named, QStringLiteral("/d")).contains(file) ||
                     !named.contains(QFileInfo(file).fileName()),
                 qPrintable(QtDialogs::NamedPaths(named, QStringLiteral("/d")).join(u'|')));
}

void AddingTest::chooserAnswer_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("answer");
    const QChar nul(u'\0');
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one file: its path")
        << QStringList{QStringLiteral("/d/a.ods")} << QStringLiteral("/d/a.ods");
    QTest::newRow("several: the folder, then each name")
        << QStringList{QStringLiteral("/d/b.ods"), QStringLiteral("/d/a.ods")}
        << QStringLiteral("/d") + nul + QStringLiteral("b.ods") + nul + QStringLiteral("a.ods");
    QTest::newRow("several at the root: the root keeps its separator")
        << QStringList{QStringLiteral("/a.ods"), QStringLiteral("/b.ods")}
        << QStringLiteral("/") + nul + QStringLiteral("a.ods") + nul + QStringLiteral("b.ods");
    QTest::newRow("several folders: the one they share")
        << QStringList{QStringLiteral("/a/x.ods"), QStringLiteral("/a/plain/b.ods")}
        << QStringLiteral("/a") + nul + QStringLiteral("x.ods") + nul +
               QStringLiteral("plain/b.ods");
}

// The chooser answers as the system's open-file dialog does; a choice too long for that answer
// is refused before anything is added.
void AddingTest::chooserAnswer()
{
    QFETCH(QStringList, files);
    QFETCH(QString, answer);
    QCOMPARE(QtDialogs::ChooserAnswer(files), answer);

    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many << QStringLiteral("/d/spreadsheet %1.ods").arg(i);
    QVERIFY(QtDialogs::ChooserAnswer(many).size() > Dialogs::ChooserCapacity);
}

void AddingTest::filesFromSeveralFolders_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("one folder") << QStringList{QStringLiteral("/a/x.ods"),
                                               QStringLiteral("/a/y.ods")};
    QTest::newRow("a folder below")
        << QStringList{QStringLiteral("/a/x.ods"), QStringLiteral("/a/plain/b.ods")};
    QTest::newRow("a folder above")
        << QStringList{QStringLiteral("/a/plain/b.ods"), QStringLiteral("/a/x.ods")};
    QTest::newRow("nothing shared but the root") << QStringList{
        QStringLiteral("/a/x.ods"), QStringLiteral("/b/c/y.ods"), QStringLiteral("/z.ods")};
    QTest::newRow("names alike") << QStringList{QStringLiteral("/ab/x.ods"),
                                                QStringLiteral("/a/y.ods")};
}

// Each file the chooser gives is added with its own full path, however the folders differ.
void AddingTest::filesFromSeveralFolders()
{
    QFETCH(QStringList, files);
    m_fixture->dialogs.chosenFiles.enqueue(QtDialogs::ChooserAnswer(files));
    Click("PushButton1");
    QCOMPARE(EntryTexts(m_fixture->form->JobList()), files);
}

void AddingTest::addAllInFolder_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("added");
    const QStringList ods{QStringLiteral(".ro.ods"),         QStringLiteral("Grüße #1.ods"),
                          QStringLiteral("x.ods"),           QStringLiteral("Y.ODS"),
                          QStringLiteral("sub/s.ods"),       QStringLiteral("sub2/t.ods"),
                          QStringLiteral("sub/deeper/d.ods")};
    QTest::newRow("ods, level by level") << QStringLiteral("ods") << ods;
    QTest::newRow("ODS finds the same") << QStringLiteral("ODS") << ods;
    QTest::newRow("* takes every file")
        << QStringLiteral("*")
        << QStringList{QStringLiteral(".ro.ods"),    QStringLiteral("Grüße #1.ods"),
                       QStringLiteral("notes.txt"),  QStringLiteral("x.ods"),
                       QStringLiteral("Y.ODS"),      QStringLiteral("sub/s.ods"),
                       QStringLiteral("sub2/t.ods"), QStringLiteral("sub/deeper/d.ods")};
    QTest::newRow("nothing matches") << QStringLiteral("xlsx") << QStringList();
}

void AddingTest::addAllInFolder()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, added);
    m_fixture->dialogs.chosen.enqueue(extension);
    m_fixture->dialogs.chosen.enqueue(T().chopped(1));
    Click("PushButton4");
    QStringList expected;
    for (const QString& name : added)
        expected << T(name);
    QCOMPARE(EntryTexts(m_fixture->form->JobList()), expected);
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
    QCOMPARE(m_fixture->form->Cursor().Shape(), CursorShape::Standard);
}

void AddingTest::addAllRemembersExtensionAndFolder()
{
    m_fixture->dialogs.chosen.enqueue(QStringLiteral("txt"));
    m_fixture->dialogs.chosen.enqueue(T(QStringLiteral("sub")));
    Click("PushButton4");
    const auto& requests = m_fixture->dialogs.requests;
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].kind, QStringLiteral("input"));
    QCOMPARE(requests[0].title, QStringLiteral("Dravenholt"));
    QCOMPARE(
        requests[0].text,
        QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, "
                       "doc for all doc files, etc.)"));
    QCOMPARE(requests[0].answer, QStringLiteral("ods"));
    QCOMPARE(requests[1].kind, QStringLiteral("folder"));
    QCOMPARE(requests[1].title, QStringLiteral("Please select folder:"));
    QCOMPARE(requests[1].text, QString());
    QCOMPARE(m_fixture->settings.values.value(QStringLiteral("Extension")), QStringLiteral("txt"));
    QCOMPARE(m_fixture->settings.values.value(QStringLiteral("LastFolder")),
             T(QStringLiteral("sub")));

    m_fixture->dialogs.requests.clear();
    Click("PushButton4"); // cancelled at once: the prompt offers what was typed last time
    QCOMPARE(m_fixture->dialogs.requests.first().answer, QStringLiteral("txt"));
    m_fixture->dialogs.chosen.enqueue(QStringLiteral("ods"));
    Click("PushButton4");
    QCOMPARE(m_fixture->dialogs.requests.last().text, T(QStringLiteral("sub")));
}

void AddingTest::cancelledPrompts()
{
    Click("PushButton4");
    QVERIFY(!m_fixture->settings.values.contains(QStringLiteral("Extension")));
    QVERIFY(!m_fixture->settings.values.contains(QStringLiteral("LastFolder")));
    m_fixture->dialogs.chosen.enqueue(QStringLiteral("txt"));
    Click("PushButton4"); // the folder chooser cancelled
    QCOMPARE(m_fixture->settings.values.value(QStringLiteral("Extension")), QStringLiteral("txt"));
    QVERIFY(!m_fixture->settings.values.contains(QStringLiteral("LastFolder")));
    QCOMPARE(EntryTexts(m_fixture->form->JobList()), QStringList());
}

void AddingTest::hourglassDuringScanBlocksOnlyEditing()
{
    ListView& list = m_fixture->form->JobList();
    list.AppendEntry(QStringLiteral("P"));
    list.AppendEntry(QStringLiteral("Q"));
    list.SelectEntry(2);
    bool checked = false;
    m_fixture->events.onYield = [&](int yield) {
        if (yield != 1)
            return;
        checked = true;
        QCOMPARE(m_fixture->form->Cursor().Shape(), CursorShape::Hourglass);
        QCOMPARE(m_fixture->form->cursor().shape(), Qt::WaitCursor);
        Click("PushButton3");
        Click("PushButton6");
        auto* view = m_fixture->Control<QTreeWidget>("ListView1");
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(list.EntryCount(), 2);
        QCOMPARE(list.EntryText(2), QStringLiteral("Q"));
        // Hovering keeps the hourglass; adding still works.
        QTest::mouseMove(m_fixture->Control("PushButton1"));
        QCOMPARE(m_fixture->form->Cursor().Shape(), CursorShape::Hourglass);
    };
    m_fixture->dialogs.chosen.enqueue(QStringLiteral("ods"));
    m_fixture->dialogs.chosen.enqueue(T().chopped(1));
    Click("PushButton4");
    QVERIFY(checked);
    QCOMPARE(list.EntryCount(), 2 + 7);
    QCOMPARE(m_fixture->form->Cursor().Shape(), CursorShape::Standard);
}

bool AddingTest::Drop(QMimeData* data, QWidget* over)
{
    // As the window system delivers it: to the widget under the pointer, and on to the
    // parents that take drops.
    QWidget* target = over ? over : m_fixture->Control<QTreeWidget>("ListView1")->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    const bool accepted = enter.isAccepted();
    if (accepted) {
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();
    }
    delete data;
    return accepted;
}

// The wiring: over the rows, the column header and the scroll bars (all parts of the list), a
// drag of local files is taken and handed to the drop rule once the drop is over; text and web
// addresses are refused. The rule itself is tested without a window.
void AddingTest::dropsReachTheRuleFromEveryPartOfTheList()
{
    auto* list = m_fixture->Control<QTreeWidget>("ListView1");
    for (int i = 1; i <= 40; ++i)
        m_fixture->form->JobList().AppendEntry(QStringLiteral("/d/%1.ods").arg(i));
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    const QList<QWidget*> parts{list->viewport(), list->header(), list->verticalScrollBar()};
    for (QWidget* part : parts) {
        const qsizetype before = EntryTexts(m_fixture->form->JobList()).size();
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(T(QStringLiteral("sub"))),
                       QUrl::fromLocalFile(T(QStringLiteral("x.ods")))});
        QVERIFY(Drop(data, part));
        QCOMPARE(EntryTexts(m_fixture->form->JobList()).mid(before),
                 QStringList({T(QStringLiteral("sub/s.ods")), T(QStringLiteral("sub/deeper/d.ods")),
                              T(QStringLiteral("x.ods"))}));
        auto* text = new QMimeData;
        text->setText(QStringLiteral("/some/path.ods"));
        QVERIFY(!Drop(text, part));
        auto* web = new QMimeData;
        web->setUrls({QUrl(QStringLiteral("https://example.org/a.ods"))});
        QVERIFY(!Drop(web, part));
    }
    QCOMPARE(EntryTexts(m_fixture->form->JobList()).size(), 40 + 3 * 3);
    QCOMPARE(m_fixture->Boxes(), QStringList());
}

// Names whose bytes are not valid UTF-8 cannot be named to the office by any path the program
// builds: each such file (or folder, whose files stay unseen) is named in one box, and
// nothing is added in its place.
void AddingTest::namesThatAreNotTextAreReported()
{
    QTemporaryDir tree;
    const QByteArray root = QFile::encodeName(tree.path());
    // Qt cannot name these entries to remove them.
    const auto removeNames = qScopeGuard([&] {
        ::unlink(QByteArray(root + "/old_\xFC/in.ods").constData());
        ::rmdir(QByteArray(root + "/old_\xFC").constData());
        ::unlink(QByteArray(root + "/bad_\xE4.ods").constData());
        ::unlink(QByteArray(root + "/bad_\xE4.txt").constData());
    });
    QVERIFY(::mkdir(QByteArray(root + "/old_\xFC").constData(), 0700) == 0);
    for (const QByteArray& name : {QByteArray("good.ods"), QByteArray("bad_\xE4.ods"),
                                   QByteArray("bad_\xE4.txt"), QByteArray("old_\xFC/in.ods")}) {
        const int file =
            ::open(QByteArray(root + '/' + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(file >= 0);
        ::close(file);
    }
    const QString good = tree.filePath(QStringLiteral("good.ods"));
    const QString badFile = tree.path() + QStringLiteral("/bad_\\xE4.ods");
    const QString badFolder = tree.path() + QStringLiteral("/old_\\xFC/");

    m_fixture->dialogs.chosen.enqueue(QStringLiteral("ods"));
    m_fixture->dialogs.chosen.enqueue(tree.path());
    Click("PushButton4");
    QCOMPARE(EntryTexts(m_fixture->form->JobList()), QStringList{good});
    QCOMPARE(m_fixture->dialogs.messages.size(), 1);
    const QString text = m_fixture->dialogs.messages.first().text;
    // The folders come from the scan of the tree, before the files of each folder.
    QCOMPARE(text.split(QStringLiteral("\r\n")).mid(2),
             QStringList({badFolder + QStringLiteral(" (a folder: the files in it were not added)"),
                          badFile}));
    QCOMPARE(m_fixture->dialogs.messages.first().icon, MessageIcon::Warning);

    // Dropped: the file itself, and a folder that holds such a name.
    m_fixture->dialogs.messages.clear();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromEncoded(QUrl::fromLocalFile(tree.path()).toEncoded() + "/bad_%E4.ods"),
                   QUrl::fromLocalFile(good)});
    QVERIFY(Drop(data));
    QCOMPARE(EntryTexts(m_fixture->form->JobList()), QStringList({good, good}));
    QCOMPARE(m_fixture->dialogs.messages.size(), 1);
    QVERIFY2(m_fixture->dialogs.messages.first().text.endsWith(QStringLiteral("\r\n") + badFile),
             qPrintable(m_fixture->dialogs.messages.first().text));
}

QTEST_MAIN(AddingTest)
#include "test_adding.moc"
