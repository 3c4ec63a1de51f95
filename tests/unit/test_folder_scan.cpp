#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "helpers/FileTree.h"
#include "helpers/NativeFileSystem.h"
#include "joblist/FolderScan.h"
#include "joblist/Wildcard.h"
#include "platform/Failure.h"
#include "platform/TextNames.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"
#include "shell/PathText.h"

#include <QDir>
#include <QHash>
#include <QScopeGuard>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

// The real file system, but listing some folders is refused or finds them gone: as an
// unreadable folder behaves for a user who is not root, and one deleted during a scan.
class RefusingFileSystem final : public FileSystem {
public:
    PathForm Form() const noexcept override { return m_real.Form(); }
    bool IsRoot(const QString& path) const noexcept override
    {
        return roots.contains(path) || m_real.IsRoot(path);
    }
    bool FitsPathLimit(const QString& folder) const noexcept override
    {
        return m_real.FitsPathLimit(folder);
    }
    bool FitsNameLimit(const QString& name) const noexcept override
    {
        return m_real.FitsNameLimit(name);
    }
    QString PathOfUrl(const QUrl& url) const override { return m_real.PathOfUrl(url); }
    std::optional<QDateTime> LastModified(const QString& path) const noexcept override
    {
        return m_real.LastModified(path);
    }
    std::optional<quint32> Attributes(const QString& path) const noexcept override
    {
        attributeReads.append(path);
        if (const auto given = attributesOf.constFind(path); given != attributesOf.cend())
            return *given;
        return m_real.Attributes(path);
    }
    bool IsOpenableFile(const QString& path) const noexcept override
    {
        return m_real.IsOpenableFile(path);
    }
    QList<DirectoryEntry> ListFolder(const QString& folder, ListedEntries which) const override
    {
        listings.append(folder);
        if (refused.contains(folder))
            throw Failure(FailureCode::PermissionDenied, QStringLiteral("Permission denied"));
        if (gone.contains(folder))
            throw Failure(FailureCode::PathNotFound, QStringLiteral("Path not found"));
        return m_real.ListFolder(folder, which);
    }

    QStringList refused;
    QStringList gone;
    // Folders taken for roots, and attributes given in place of the real ones: as a Windows
    // drive root, which carries hidden and system, and a hidden system folder on it.
    QStringList roots;
    QHash<QString, quint32> attributesOf;
    mutable QStringList attributeReads;
    mutable QStringList listings;

private:
    NativeFileSystem m_real;
};

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot make %s", qPrintable(path));
}

} // namespace

class FolderScanTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void scanGoesLevelByLevel();
    void scanWithoutRecursionTakesOneLevel();
    void aRootIsScannedWhateverItsAttributes();
    void refusedAndVanishedFoldersLeaveTheList();
    void folderGoneBeforeItsListingIsReported();
    void scanYieldsAndStopsWhenTheWindowCloses();
    void matchingFiles_data();
    void matchingFiles();
    void filesToAddLeaveOutLocksAndHiddenFiles();
    void aScanReadsEachFolderOnce();
    void filesThatChangeAfterTheirListing_data();
    void filesThatChangeAfterTheirListing();
#ifndef Q_OS_WIN
    // Names are bytes only here.
    void unnamableNamesAreReturned();
#endif
    void existenceTests();
    void wildcard_data();
    void wildcard();
    void unsafeNames_data();
    void unsafeNames();
    void namesShownFromBytes_data();
    void namesShownFromBytes();

private:
    // A name of the tree, with the system's separators.
    QString R(const QString& relative = QString()) const
    {
        return m_tree->PathOf(QStringLiteral("R/") + relative);
    }
    // The names of the tree this system has, in order.
    static QStringList Here(const QStringList& names)
    {
        QStringList here = names;
#ifdef Q_OS_WIN
        here.removeAll(QStringLiteral("what?.ods"));     // "?" is no letter of a Windows name
        here.removeAll(QStringLiteral("link to a.ods")); // wine makes no links
#endif
        return here;
    }

    std::unique_ptr<FileTree> m_tree = MakeNativeTree();
    RefusingFileSystem m_fileSystem;
    FakeDialogs m_dialogs;
    FakeEventPump m_events;
    ApplicationTitle m_title;
    ErrorReport m_report{m_dialogs, m_title};
};

void FolderScanTest::initTestCase()
{
    for (const char* name :
         {"a.ods", "B.ODS", ".hidden.ods", "~lock.ods", "sp ace.ods", "Grüße.ods", "notes.txt",
          "noext", "A/one.ods", "A/A1/deep.ods", "B/B1/b1.ods", "B/B2/b2.ODS", "B/Empty/",
          ".hiddenDir/h.ods", "Отчёт/z.ods",
          "del\x7f"
          "dir/w.ods"})
        m_tree->MakePath(QStringLiteral("R/") + QString::fromUtf8(name));
    m_tree->MakeFile(QStringLiteral("R/.ro.ods"), FileAttribute::Hidden | FileAttribute::ReadOnly);
#ifndef Q_OS_WIN
    // Names Windows refuses, and links, which the wine the Windows tests run under cannot make.
    for (const char* name : {"what?.ods", "ctrl\x01dir/y.ods"})
        m_tree->MakePath(QStringLiteral("R/") + QString::fromUtf8(name));
    m_tree->MakeLink(QStringLiteral("R/loop"), QStringLiteral("R")); // a link loop
    m_tree->MakeLink(QStringLiteral("R/link to a.ods"), QStringLiteral("R/a.ods"));
    m_tree->MakeLink(QStringLiteral("R/dangling.ods"), QStringLiteral("R/nowhere"));
#endif
}

void FolderScanTest::init()
{
    m_fileSystem.refused.clear();
    m_fileSystem.gone.clear();
    m_fileSystem.attributeReads.clear();
    m_fileSystem.listings.clear();
    m_fileSystem.roots.clear();
    m_fileSystem.attributesOf.clear();
    m_events.yields = 0;
    m_events.ending = false;
    m_events.onYield = nullptr;
    m_dialogs.messages.clear();
}

void FolderScanTest::scanGoesLevelByLevel()
{
    FolderScan scan(m_fileSystem, m_events, m_report);
    const QStringList folders = scan.Folders({R()}, true).paths;
    // Hidden folders are scanned; control characters, and links (the loop), are not.
    QCOMPARE(folders, QStringList({R(), R(QStringLiteral(".hiddenDir/")), R(QStringLiteral("A/")),
                                   R(QStringLiteral("B/")), R(QStringLiteral("Отчёт/")),
                                   R(QStringLiteral("A/A1/")), R(QStringLiteral("B/B1/")),
                                   R(QStringLiteral("B/B2/")), R(QStringLiteral("B/Empty/"))}));
    QVERIFY(m_dialogs.messages.isEmpty());
    // Each folder's attributes are read once in a scan, though the scan asks about each folder
    // at its parent's level and again at its own; only the first folder of each of the three
    // levels is read again just before its listing, where a folder gone is reported.
    QStringList reads = m_fileSystem.attributeReads;
    reads.removeDuplicates();
    QCOMPARE(m_fileSystem.attributeReads.size(), reads.size() + 3);
    // A new scan reads them afresh.
    m_fileSystem.attributeReads.clear();
    QCOMPARE(scan.Folders({R()}, true).paths, folders);
    QCOMPARE(m_fileSystem.attributeReads.size(), reads.size() + 3);
}

// A hidden system folder is left out with everything below it, but a root is looked into
// whatever it carries.
void FolderScanTest::aRootIsScannedWhateverItsAttributes()
{
    constexpr quint32 HiddenSystemFolder =
        FileAttribute::Directory | FileAttribute::Hidden | FileAttribute::System;
    m_fileSystem.roots = {R(QStringLiteral("B/"))};
    m_fileSystem.attributesOf = {
        {R(QStringLiteral("B/")), HiddenSystemFolder},
        {R(QStringLiteral("B/B1/")), HiddenSystemFolder},
        {R(QStringLiteral("B/B2/")), HiddenSystemFolder | FileAttribute::ReparsePoint}};
    FolderScan scan(m_fileSystem, m_events, m_report);
    QCOMPARE(scan.Folders({R(QStringLiteral("B/"))}, true).paths,
             QStringList({R(QStringLiteral("B/")), R(QStringLiteral("B/Empty/"))}));
    QCOMPARE(scan.FilesToAdd({R(QStringLiteral("B/"))}, QStringLiteral("*.*")).paths,
             QStringList());
    // Not a root: kept as given, but not looked into.
    m_fileSystem.roots.clear();
    QCOMPARE(scan.Folders({R(QStringLiteral("B/"))}, true).paths,
             QStringList{R(QStringLiteral("B/"))});
}

void FolderScanTest::scanWithoutRecursionTakesOneLevel()
{
    FolderScan scan(m_fileSystem, m_events, m_report);
    QCOMPARE(scan.Folders({R(QStringLiteral("B/"))}, false).paths,
             QStringList({R(QStringLiteral("B/")), R(QStringLiteral("B/B1/")),
                          R(QStringLiteral("B/B2/")), R(QStringLiteral("B/Empty/"))}));
}

void FolderScanTest::refusedAndVanishedFoldersLeaveTheList()
{
    m_fileSystem.refused = {R(QStringLiteral("A/"))};
    m_fileSystem.gone = {R(QStringLiteral("B/B1/"))};
    FolderScan scan(m_fileSystem, m_events, m_report);
    const QStringList folders = scan.Folders({R()}, true).paths;
    QCOMPARE(folders, QStringList({R(), R(QStringLiteral(".hiddenDir/")), R(QStringLiteral("B/")),
                                   R(QStringLiteral("Отчёт/")), R(QStringLiteral("B/B2/")),
                                   R(QStringLiteral("B/Empty/"))}));
    QVERIFY(m_dialogs.messages.isEmpty());

    // The chosen folder itself, refused: the list ends empty.
    m_fileSystem.refused = {R()};
    QVERIFY(scan.Folders({R()}, true).paths.isEmpty());
}

// The scan has its error trap: a level's first folder that is gone when its listing is about to
// begin is reported at 116 and left unlisted, and the scan goes on with its siblings. A folder
// that goes later, while the listing rule holds, is dropped without a word.
void FolderScanTest::folderGoneBeforeItsListingIsReported()
{
    QTemporaryDir tree;
    for (const char* name : {"T/A/A1/x.ods", "T/B/B1/y.ods", "T/C/z.ods"})
        Touch(tree.filePath(QString::fromLatin1(name)));
    const QString t = QDir::toNativeSeparators(tree.filePath(QStringLiteral("T/")));
    const QChar separator = m_fileSystem.Form().separator;
    FolderScan scan(m_fileSystem, m_events, m_report);
    // The second level's first folder, A, is deleted while the window has its turn before A is
    // listed (yields: T, then its three subfolder entries, then A); C, a later folder, goes too.
    m_events.onYield = [&](int yield) {
        if (yield == 5) {
            QDir(t + QStringLiteral("A")).removeRecursively();
            QDir(t + QStringLiteral("C")).removeRecursively();
        }
    };
    QCOMPARE(scan.Folders({t}, true).paths,
             QStringList({t, t + QStringLiteral("B") + separator,
                          t + QStringLiteral("B") + separator + QStringLiteral("B1") + separator}));
    QCOMPARE(m_dialogs.Lines(), QStringList{QStringLiteral("116")});
    QCOMPARE(m_dialogs.messages.first().text,
             ErrorReport::ErrorText(
                 QStringLiteral("in BrennickTitle2021/08/31.AddFolder.GetSubDirectories2016 "),
                 QStringLiteral("Path not found"), 116));
}

void FolderScanTest::scanYieldsAndStopsWhenTheWindowCloses()
{
    FolderScan scan(m_fileSystem, m_events, m_report);
    scan.Folders({R()}, true);
    // Once per folder listed (9), once per subfolder entry, the skipped ones too (7 + 1 + 3),
    // and once per new folder taken, at each level of the recursion that takes it (8 + 4).
#ifdef Q_OS_WIN
    QCOMPARE(m_events.yields, 9 + 9 + 12); // no control character in a name, no link loop
#else
    QCOMPARE(m_events.yields, 9 + 11 + 12);
#endif

    m_events.yields = 0;
    m_events.onYield = [&](int yield) {
        if (yield == 3)
            m_events.RequestEnd();
    };
    const ScanResult stopped = scan.Folders({R()}, true);
    QCOMPARE(m_events.yields, 3);
    QCOMPARE(stopped.paths, QStringList{R()});
}

void FolderScanTest::matchingFiles_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("*.ods, any case")
        << QStringLiteral("*.ods")
        << QStringList{QStringLiteral(".hidden.ods"), QStringLiteral(".ro.ods"),
                       QStringLiteral("a.ods"),       QStringLiteral("B.ODS"),
                       QStringLiteral("Grüße.ods"),   QStringLiteral("link to a.ods"),
                       QStringLiteral("sp ace.ods"),  QStringLiteral("what?.ods"),
                       QStringLiteral("~lock.ods")};
    QTest::newRow("*.ODS is the same")
        << QStringLiteral("*.ODS")
        << QStringList{QStringLiteral(".hidden.ods"), QStringLiteral(".ro.ods"),
                       QStringLiteral("a.ods"),       QStringLiteral("B.ODS"),
                       QStringLiteral("Grüße.ods"),   QStringLiteral("link to a.ods"),
                       QStringLiteral("sp ace.ods"),  QStringLiteral("what?.ods"),
                       QStringLiteral("~lock.ods")};
    QTest::newRow("*.txt") << QStringLiteral("*.txt") << QStringList{QStringLiteral("notes.txt")};
    QTest::newRow("*.* takes names without a dot too")
        << QStringLiteral("*.*")
        << QStringList{QStringLiteral(".hidden.ods"), QStringLiteral(".ro.ods"),
                       QStringLiteral("a.ods"),       QStringLiteral("B.ODS"),
                       QStringLiteral("Grüße.ods"),   QStringLiteral("link to a.ods"),
                       QStringLiteral("noext"),       QStringLiteral("notes.txt"),
                       QStringLiteral("sp ace.ods"),  QStringLiteral("what?.ods"),
                       QStringLiteral("~lock.ods")};
    QTest::newRow("nothing matches") << QStringLiteral("*.xlsx") << QStringList();
}

void FolderScanTest::matchingFiles()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    FolderScan scan(m_fileSystem, m_events, m_report);
    QStringList paths;
    for (const QString& name : Here(names))
        paths << R(name);
    QCOMPARE(scan.MatchingFiles(R(), pattern).paths, paths);
    // Without the trailing separator
    QCOMPARE(scan.MatchingFiles(R().chopped(1), pattern).paths, paths);
    QVERIFY(scan.MatchingFiles(R(QStringLiteral("B/Empty")), pattern).paths.isEmpty());
}

// What the job list takes of a folder: no "~" lock files, and no file that is exactly hidden
// and archive; a read-only hidden file and a link to a file stay. Doubled separators go.
void FolderScanTest::filesToAddLeaveOutLocksAndHiddenFiles()
{
    FolderScan scan(m_fileSystem, m_events, m_report);
    m_fileSystem.attributeReads.clear();
    const ScanResult found =
        scan.FilesToAdd({R(), R(QStringLiteral("A//"))}, QStringLiteral("*.ods"));
    QCOMPARE(found.paths, [this] {
        QStringList paths;
        for (const QString& name :
             Here({QStringLiteral(".ro.ods"), QStringLiteral("a.ods"), QStringLiteral("B.ODS"),
                   QStringLiteral("Grüße.ods"), QStringLiteral("link to a.ods"),
                   QStringLiteral("sp ace.ods"), QStringLiteral("what?.ods"),
                   QStringLiteral("A/one.ods")}))
            paths << R(name);
        return paths;
    }());
    QVERIFY(found.unnamable.isEmpty());
    // The listing said which entries are files: only the two hidden names are asked about.
    QCOMPARE(m_fileSystem.attributeReads,
             QStringList({R(QStringLiteral(".hidden.ods")), R(QStringLiteral(".ro.ods"))}));
}

// The scan's listing of a folder gives both its subfolders and its files: a scan and the files
// of what it found read each folder once, in the order of the folders.
void FolderScanTest::aScanReadsEachFolderOnce()
{
    FolderScan scan(m_fileSystem, m_events, m_report);
    const ScanResult folders = scan.Folders({R()}, true);
    const ScanResult files = scan.FilesToAdd(folders.paths, QStringLiteral("*.ods"));
    QCOMPARE(m_fileSystem.listings, folders.paths);
    QStringList expected;
    for (const QString& name :
         Here({QStringLiteral(".ro.ods"), QStringLiteral("a.ods"), QStringLiteral("B.ODS"),
               QStringLiteral("Grüße.ods"), QStringLiteral("link to a.ods"),
               QStringLiteral("sp ace.ods"), QStringLiteral("what?.ods"),
               QStringLiteral(".hiddenDir/h.ods"), QStringLiteral("A/one.ods"),
               QStringLiteral("Отчёт/z.ods"), QStringLiteral("A/A1/deep.ods"),
               QStringLiteral("B/B1/b1.ods"), QStringLiteral("B/B2/b2.ODS")}))
        expected << R(name);
    QCOMPARE(files.paths, expected);
}

void FolderScanTest::filesThatChangeAfterTheirListing_data()
{
    QTest::addColumn<QString>("after");
    QTest::newRow("the next scan") << QStringLiteral("scan");
    QTest::newRow("the files asked again") << QStringLiteral("files");
    QTest::newRow("a scan whose files were not taken, then one that lists less")
        << QStringLiteral("shallow");
}

// What a scan listed serves the files taken after it, once: a file added or removed later is
// seen by the next scan's files, and by files asked again without a scan.
void FolderScanTest::filesThatChangeAfterTheirListing()
{
    QFETCH(QString, after);
    QTemporaryDir tree;
    for (const char* name : {"T/a.ods", "T/S/b.ods"})
        Touch(tree.filePath(QString::fromLatin1(name)));
    const QString t = QDir::toNativeSeparators(tree.filePath(QStringLiteral("T/")));
    const QString s = t + QStringLiteral("S") + m_fileSystem.Form().separator;
    const QString ods = QStringLiteral("*.ods");
    FolderScan scan(m_fileSystem, m_events, m_report);
    const QStringList folders = scan.Folders({t}, true).paths;
    QCOMPARE(folders, QStringList({t, s}));
    if (after != QStringLiteral("shallow")) {
        QCOMPARE(scan.FilesToAdd(folders, ods).paths,
                 QStringList({t + QStringLiteral("a.ods"), s + QStringLiteral("b.ods")}));
    }

    QVERIFY(QFile::remove(t + QStringLiteral("a.ods")));
    Touch(s + QStringLiteral("c.ods"));
    m_fileSystem.listings.clear();
    QStringList again = folders;
    if (after == QStringLiteral("scan"))
        again = scan.Folders({t}, true).paths;
    else if (after == QStringLiteral("shallow"))
        again = scan.Folders({t}, false).paths; // lists T alone, and gives S unlisted
    QCOMPARE(again, folders);
    QCOMPARE(scan.FilesToAdd(again, ods).paths,
             QStringList({s + QStringLiteral("b.ods"), s + QStringLiteral("c.ods")}));
    QCOMPARE(m_fileSystem.listings, folders);
}

#ifndef Q_OS_WIN
// Names that are not valid text come back from the scan and the listing, never in the paths.
void FolderScanTest::unnamableNamesAreReturned()
{
    QTemporaryDir tree;
    const QString t = tree.path() + QLatin1Char('/');
    const QByteArray bad = QFile::encodeName(t) + QByteArray("bad\xE4");
    QVERIFY(QDir().mkpath(t + QStringLiteral("ok")));
    QVERIFY(::mkdir(QByteArray(bad + "dir").constData(), 0700) == 0);
    Touch(t + QStringLiteral("ok/x.ods"));
    QVERIFY(::close(::creat(QByteArray(bad + ".ods").constData(), 0600)) == 0);
    // QTemporaryDir cannot name them to remove them.
    const auto removeBad = qScopeGuard([&] {
        ::rmdir(QByteArray(bad + "dir").constData());
        ::unlink(QByteArray(bad + ".ods").constData());
    });
    FolderScan scan(m_fileSystem, m_events, m_report);
    const ScanResult folders = scan.Folders({t}, true);
    QCOMPARE(folders.paths, QStringList({t, t + QStringLiteral("ok/")}));
    QCOMPARE(folders.unnamable, QStringList{t + QStringLiteral("bad\\xE4dir/")});
    const ScanResult files = scan.FilesToAdd(folders.paths, QStringLiteral("*.ods"));
    QCOMPARE(files.paths, QStringList{t + QStringLiteral("ok/x.ods")});
    QCOMPARE(files.unnamable, QStringList{t + QStringLiteral("bad\\xE4.ods")});
}
#endif

// A folder is one by its attributes, a link to one too.
void FolderScanTest::existenceTests()
{
    FolderScan scan(m_fileSystem, m_events, m_report);
    QVERIFY(scan.IsFolder(R(QStringLiteral("A"))));
#ifndef Q_OS_WIN
    QVERIFY(scan.IsFolder(R(QStringLiteral("loop"))));
#endif
    QVERIFY(!scan.IsFolder(R(QStringLiteral("a.ods"))));
    QVERIFY(!scan.IsFolder(R(QStringLiteral("missing"))));
}

void FolderScanTest::wildcard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("suffix") << QStringLiteral("May.ods") << QStringLiteral("*.ods") << true;
    QTest::newRow("case") << QStringLiteral("MAY.OdS") << QStringLiteral("*.ods") << true;
    QTest::newRow("other suffix") << QStringLiteral("May.odsx") << QStringLiteral("*.ods") << false;
    QTest::newRow("question mark") << QStringLiteral("a1.ods") << QStringLiteral("a?.ods") << true;
    QTest::newRow("star star") << QStringLiteral("noext") << QStringLiteral("*.*") << true;
    QTest::newRow("dot in the middle")
        << QStringLiteral("a.b.ods") << QStringLiteral("*.ods") << true;
    QTest::newRow("typed with a dot")
        << QStringLiteral("a.ods") << QStringLiteral("*..ods") << false;
    QTest::newRow("non-ASCII case")
        << QStringLiteral("ÄRGER.ÖDS") << QStringLiteral("*.öds") << true;
}

void FolderScanTest::wildcard()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(MatchesWildcard(name, pattern), matches);
}

void FolderScanTest::unsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unsafe");
    QTest::newRow("plain") << QStringLiteral("Reports 2021") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("question mark is ordinary here") << QStringLiteral("what?") << false;
    QTest::newRow("Cyrillic") << QStringLiteral("Отчёты") << false;
    QTest::newRow("en dash") << QStringLiteral("A – B") << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << true;
    QTest::newRow("DEL") << QStringLiteral("a\x7f") << true;
    QTest::newRow("C1 control") << QString(QChar(0x85)) << true;
}

void FolderScanTest::unsafeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, unsafe);
    QCOMPARE(FolderScan::HasUnsafeCharacters(name), unsafe);
}

void FolderScanTest::namesShownFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("Sales 2020.ods") << true
                           << QStringLiteral("Sales 2020.ods");
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \xF0\x9F\x93\x8A.ods")
                           << true << QStringLiteral("Grüße 📊.ods");
    QTest::newRow("Latin-1 byte") << QByteArray("Bericht_\xE4.ods") << false
                                  << QStringLiteral("Bericht_\\xE4.ods");
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF"
                                                  "b")
                                    << false << QStringLiteral("a\\xC0\\xAFb");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false
                               << QStringLiteral("\\xED\\xA0\\x80");
    QTest::newRow("cut short at the end")
        << QByteArray("x\xE2\x82") << false << QStringLiteral("x\\xE2\\x82");
    QTest::newRow("past Unicode") << QByteArray("\xF4\x90\x80\x80") << false
                                  << QStringLiteral("\\xF4\\x90\\x80\\x80");
}

// Names are bytes; only valid UTF-8 makes a name the program can build a path from, and the
// others are shown with their stray bytes spelled out, never as replacement characters.
void FolderScanTest::namesShownFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    QFETCH(QString, shown);
    QCOMPARE(IsTextName(bytes), text);
    QCOMPARE(ShownName(bytes), shown);
}

QTEST_GUILESS_MAIN(FolderScanTest)
#include "test_folder_scan.moc"
