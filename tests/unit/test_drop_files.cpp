/*
 * Checks how the addresses of a drag become paths, and how those paths become rows of the job
 * list, with real files on disk and fakes for the list, the dialogs and the event loop.
 * DropFiles::Read is tested alone, from URLs to a DroppedItems holding paths and names that are
 * not text. AddDropped gets items made by hand, expands folders through a FolderScan and fills a
 * FakeListView. The tree is built once in initTestCase() and then shared unchanged, while the
 * recorded messages are shared too and so are emptied before each test or data row.
 */
#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "fakes/FakeListView.h"
#include "helpers/FileTree.h"
#include "helpers/NativeFileSystem.h"
#include "joblist/DropFiles.h"
#include "joblist/FolderScan.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace dravenholt;
using namespace dravenholt::testing;

// The drop rule without a window: what a drag's addresses become, and what the list gains.
class DropFilesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void read_data();
    void read();
    void adding_data();
    void adding();
#ifndef Q_OS_WIN
    // Names are bytes only here.
    void unnamableNamesComeInOneBoxAfterTheAdding();
#endif

private:
    // A name of the tree, with the system's separators.
    QString T(const QString& relative = QString()) const
    {
        return m_tree->PathOf(QStringLiteral("T/") + relative);
    }

    std::unique_ptr<FileTree> m_tree = MakeNativeTree();
    NativeFileSystem m_fileSystem;
    FakeDialogs m_dialogs;
    FakeEventPump m_events;
    ApplicationTitle m_title;
    // Built from the two members above, so it has to stay below them: members are initialised in
    // the order of their declaration.
    ErrorReport m_report{m_dialogs, m_title};
};

void DropFilesTest::initTestCase()
{
    // The slash at the end of "empty/" asks for a folder with nothing in it; the other names are
    // files, whose folders come with them.
    for (const char* name : {"x.ods", ".h.ods", "~t.ods", "notes.txt", "sub/s.ods",
                             "sub/deeper/d.ods", "sub/~lock.ods", "sub/.hid.ods", "sub2/t.ods",
                             ".stash/in.ods", "shown/.inner/deep.ods", "empty/"})
        m_tree->MakePath(QStringLiteral("T/") + QString::fromUtf8(name));
}

void DropFilesTest::init()
{
    m_dialogs.messages.clear();
}

void DropFilesTest::read_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("unnamable");
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
#ifdef Q_OS_WIN
    QTest::newRow("files, in order")
        << QList<QUrl>{file("C:/d/b.ods"), file("C:/d/a.ods")}
        << QStringList{QStringLiteral("C:\\d\\b.ods"), QStringLiteral("C:\\d\\a.ods")}
        << QStringList();
    // Cutting the separator off a drive root would change its meaning: "C:" alone is the current
    // folder of that drive, not its top.
    QTest::newRow("a folder loses its trailing separator, a drive root keeps it")
        << QList<QUrl>{file("C:/d/Reports/"), QUrl(QStringLiteral("file:///C:/"))}
        << QStringList{QStringLiteral("C:\\d\\Reports"), QStringLiteral("C:\\")} << QStringList();
    // The host of the URL becomes the server after the two leading separators. The share's own
    // address is a root, so it keeps its last separator as a drive does.
    QTest::newRow("a network folder keeps its two separators")
        << QList<QUrl>{QUrl(QStringLiteral("file://server/share/May/a.ods")),
                       QUrl(QStringLiteral("file://server/share/"))}
        << QStringList{QStringLiteral("\\\\server\\share\\May\\a.ods"),
                       QStringLiteral("\\\\server\\share\\")}
        << QStringList();
    // %C3%BC are the two UTF-8 bytes of "ü". %23 has to be escaped in the address, as a bare "#"
    // would start a fragment and cut the name short.
    QTest::newRow("escaped and non-ASCII names")
        << QList<QUrl>{QUrl(QStringLiteral("file:///C:/d/Sales%202020%20%C3%BC%20%231.ods"))}
        << QStringList{QStringLiteral("C:\\d\\Sales 2020 ü #1.ods")} << QStringList();
#else
    QTest::newRow("files, in order")
        << QList<QUrl>{file("/d/b.ods"), file("/d/a.ods")}
        << QStringList{QStringLiteral("/d/b.ods"), QStringLiteral("/d/a.ods")} << QStringList();
    QTest::newRow("a folder loses its trailing separator, the root keeps it")
        << QList<QUrl>{file("/d/Reports/"), file("/")}
        << QStringList{QStringLiteral("/d/Reports"), QStringLiteral("/")} << QStringList();
    QTest::newRow("escaped and non-ASCII names")
        << QList<QUrl>{QUrl(QStringLiteral("file:///d/Sales%202020%20%C3%BC%20%231.ods"))}
        << QStringList{QStringLiteral("/d/Sales 2020 ü #1.ods")} << QStringList();
    // The byte E4 followed by a dot is not valid UTF-8, so no path can be built from it. The name
    // goes into the second list with the byte spelled out, and the good file beside it is still
    // taken.
    QTest::newRow("a name that is not text is named apart")
        << QList<QUrl>{QUrl(QStringLiteral("file:///d/Bericht_%E4.ods")), file("/d/a.ods")}
        << QStringList{QStringLiteral("/d/a.ods")}
        << QStringList{QStringLiteral("/d/Bericht_\\xE4.ods")};
#endif
    // All or nothing: the first address is a good local file, yet both lists stay empty.
    QTest::newRow("one address that is not a local file refuses the drag")
        << QList<QUrl>{file("/d/a.ods"), QUrl(QStringLiteral("https://example.org/b.ods"))}
        << QStringList() << QStringList();
    QTest::newRow("no addresses") << QList<QUrl>() << QStringList() << QStringList();
}

void DropFilesTest::read()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, unnamable);
    const DroppedItems items = DropFiles::Read(urls, m_fileSystem);
    QCOMPARE(items.paths, paths);
    QCOMPARE(items.unnamable, unnamable);
    // Either list is enough to accept a drag. With both empty, as for a web address or no address,
    // it is refused.
    QCOMPARE(items.Acceptable(), !paths.isEmpty() || !unnamable.isEmpty());
}

void DropFilesTest::adding_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("added");
    // A folder's own files come before those of its subfolders. sub/~lock.ods and sub/.hid.ods are
    // in the tree but must not turn up here.
    const QStringList subTree{QStringLiteral("sub/s.ods"), QStringLiteral("sub/deeper/d.ods")};
    // The rule that leaves out "~" and hidden names holds for what a scan finds, not for files the
    // user dropped by name.
    QTest::newRow("files of any type, as dropped, lock and hidden files too")
        << QStringList{QStringLiteral("notes.txt"), QStringLiteral("~t.ods"),
                       QStringLiteral(".h.ods")}
        << QStringList{QStringLiteral("notes.txt"), QStringLiteral("~t.ods"),
                       QStringLiteral(".h.ods")};
    QTest::newRow("a folder: every file of its tree but ~ and hidden ones")
        << QStringList{QStringLiteral("sub")} << subTree;
    QTest::newRow("two folders, each file once")
        << QStringList{QStringLiteral("sub2"), QStringLiteral("sub")}
        << QStringList{QStringLiteral("sub2/t.ods")} + subTree;
    QTest::newRow("a folder and a file in drop order")
        << QStringList{QStringLiteral("sub2"), QStringLiteral("x.ods")}
        << QStringList{QStringLiteral("sub2/t.ods"), QStringLiteral("x.ods")};
    QTest::newRow("an empty folder") << QStringList{QStringLiteral("empty")} << QStringList();
    // The listing that tells a dropped item is a folder does not show hidden ones: a hidden
    // folder goes in as one row and is not scanned; the scan itself does go into hidden
    // folders below a visible one.
    QTest::newRow("a hidden folder is one row")
        << QStringList{QStringLiteral(".stash"), QStringLiteral("shown")}
        << QStringList{QStringLiteral(".stash"), QStringLiteral("shown/.inner/deep.ods")};
    // A name that cannot be found is not taken for a folder, so it is added like a file, and
    // without a message.
    QTest::newRow("a missing item is one row")
        << QStringList{QStringLiteral("gone.ods")} << QStringList{QStringLiteral("gone.ods")};
}

void DropFilesTest::adding()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, added);
    // init() clears the messages but leaves this handler. One set by another test may refer to
    // locals of that test that are gone.
    m_dialogs.onMessage = nullptr;
    FakeListView list;
    FolderScan scan(m_fileSystem, m_events, m_report);
    DropFiles drop({list, scan, m_fileSystem, m_dialogs, m_report, m_title});
    DroppedItems items;
    for (const QString& name : std::as_const(dropped))
        items.paths << T(name);
    drop.AddDropped(items);
    QStringList expected;
    for (const QString& name : std::as_const(added))
        expected << T(name);
    // Compares the order as well as the names, so rows have to follow the drop order.
    QCOMPARE(list.entries, expected);
    QCOMPARE(m_dialogs.Lines(), QStringList());

    // The root goes in as a row of its own, as it was dropped.
    const QString root =
        m_fileSystem.Form().networkPaths ? QStringLiteral("C:\\") : QStringLiteral("/");
    // The second list, of unnamable names, is empty. This drop adds to the rows of the first one,
    // so the root is looked for at the end.
    drop.AddDropped({{root}, {}});
    QCOMPARE(list.entries.last(), root);
}

#ifndef Q_OS_WIN
// Names that are not valid text, of the drag and of a dropped tree, are named in one box once
// everything else is added.
void DropFilesTest::unnamableNamesComeInOneBoxAfterTheAdding()
{
    QTemporaryDir tree;
    const QByteArray root = QFile::encodeName(tree.path());
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("in"))));
    QFile good(tree.filePath(QStringLiteral("in/good.ods")));
    QVERIFY(good.open(QIODevice::WriteOnly));
    // The path is kept as bytes because a QString cannot carry a lone E4 to the file system
    // unchanged.
    const QByteArray badPath = root + "/in/bad_\xE4.ods";
    // One check covers both calls: if creat fails it gives -1, and close(-1) fails in turn.
    QVERIFY(::close(::creat(badPath.constData(), 0600)) == 0);
    // Declared after the QTemporaryDir, so it runs before that one's destructor, which could not
    // name this file to remove it. It also runs when a failed check leaves the test early.
    const auto removeBad = qScopeGuard([&] { ::unlink(badPath.constData()); });

    FakeListView list;
    FolderScan scan(m_fileSystem, m_events, m_report);
    DropFiles drop({list, scan, m_fileSystem, m_dialogs, m_report, m_title});
    // A failed QCOMPARE in here is recorded but returns from the lambda alone; the test function
    // goes on.
    m_dialogs.onMessage = [&](const FakeDialogs::Message&) {
        // The box comes after the adding.
        QCOMPARE(list.entries, QStringList{tree.filePath(QStringLiteral("in/good.ods"))});
    };
    // The second list stands for what Read would have set apart. Its name need not exist on disk,
    // as it is just shown.
    drop.AddDropped(
        {{tree.filePath(QStringLiteral("in"))}, {QStringLiteral("/d/Bericht_\\xE4.ods")}});
    QCOMPARE(m_dialogs.messages.size(), 1);
    const QString text = m_dialogs.messages.first().text;
    // The first two lines of the text are skipped, and the names follow one to a line: those of
    // the drag first, then those the scan met.
    QCOMPARE(text.split(QStringLiteral("\r\n")).mid(2),
             QStringList({QStringLiteral("/d/Bericht_\\xE4.ods"),
                          tree.path() + QStringLiteral("/in/bad_\\xE4.ods")}));
}
#endif

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DropFilesTest)
#include "test_drop_files.moc"
