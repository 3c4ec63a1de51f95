#include "helpers/FileTree.h"
#include "platform/Failure.h"

#include <QCoreApplication>
#include <QTest>

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

// A name of the tree, or a path written as it stands when it starts with "<"; "<nul>" is a NUL.
QString Resolve(const FileTree& tree, const QString& name)
{
    QString path = name.startsWith(QLatin1Char('<')) ? name.mid(1) : tree.PathOf(name);
    return path.replace(QStringLiteral("<nul>"), QString(QChar(u'\0')));
}

} // namespace

// What every file system the program runs on promises its logic, run against the system's own
// adapter and against the fake the logic's tests use: the listing's order and filters, the
// attributes of hidden, read-only, system and linked entries, which paths are files, the time
// of the last change, and what a missing or refused folder throws. Rows that only one system
// can have are that system's.
class FileSystemContractTest final : public QObject {
    Q_OBJECT

public:
    explicit FileSystemContractTest(FileTree& tree)
        : m_tree(tree)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void listing_data();
    void listing();
    void order_data();
    void order();
    void attributes_data();
    void attributes();
    void openableFile_data();
    void openableFile();
    void lastModified_data();
    void lastModified();
    void missingFolder_data();
    void missingFolder();
    void refusedFolder();

private:
    FileTree& m_tree;
    FileSystem& m_files = m_tree.Files();
};

void FileSystemContractTest::initTestCase()
{
    qInfo("against %s", qPrintable(m_tree.Adapter()));
    using namespace FileAttribute;
    m_tree.MakeFile(QStringLiteral("plain.ods"));
    m_tree.MakeFile(QStringLiteral(".hidden.ods"), Hidden);
    m_tree.MakeFile(QStringLiteral("read-only.ods"), ReadOnly);
    m_tree.MakeFile(QStringLiteral(".hidden read-only.ods"), Hidden | ReadOnly);
    m_tree.MakeFolder(QStringLiteral("Sub"));
    m_tree.MakeFile(QStringLiteral("Sub/inner.ods"));
    m_tree.MakeFolder(QStringLiteral(".hidden folder"), Hidden);
    m_tree.MakeFolder(QStringLiteral("zebra"));
    m_tree.MakeFolder(QStringLiteral("Émigré"));
    // Names whose order depends on how case is folded, and names beyond ASCII.
    for (const char* name :
         {"apple.ods", "Banana.ods", "BANANA split.ods", "cherry.ods", "myfile.ods", "my_file.ods",
          "Äpfel.ods", "émile.ods", "Grüße.ods", "日本語.ods", "ßtraße.ods"})
        m_tree.MakeFile(QString::fromUtf8(name));
#ifdef Q_OS_WIN
    // No links: the wine the Windows tests run under makes none (its CreateSymbolicLinkW does
    // nothing) and shows a link of the Linux side as what it leads to.
    m_tree.MakeFile(QStringLiteral("system.ods"), System);
    m_tree.MakeFile(QStringLiteral("hidden system.ods"), Hidden | System);
    m_tree.MakeFolder(QStringLiteral("hidden system"), Hidden | System);
#else
    m_tree.MakeLink(QStringLiteral("link to Sub"), QStringLiteral("Sub"));
    m_tree.MakeLink(QStringLiteral("link to plain.ods"), QStringLiteral("plain.ods"));
    m_tree.MakeLink(QStringLiteral("dangling.ods"), QStringLiteral("nowhere.ods"));
#endif
}

void FileSystemContractTest::listing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<ListedEntries>("which");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("slashes"); // the path written with "/", as Qt writes paths
    // Upper case is the fold: " " < "." < "-" < "_" < letters, so "MYFILE" before "MY_FILE"; a
    // name beyond ASCII after every ASCII one, "ß" having no upper case of its own.
    QStringList files = {QStringLiteral(".hidden read-only.ods."),
                         QStringLiteral(".hidden.ods."),
                         QStringLiteral("apple.ods"),
                         QStringLiteral("BANANA split.ods"),
                         QStringLiteral("Banana.ods"),
                         QStringLiteral("cherry.ods"),
                         QStringLiteral("Grüße.ods"),
                         QStringLiteral("link to plain.ods@"),
                         QStringLiteral("myfile.ods"),
                         QStringLiteral("my_file.ods"),
                         QStringLiteral("plain.ods"),
                         QStringLiteral("read-only.ods"),
                         QStringLiteral("Äpfel.ods"),
                         QStringLiteral("émile.ods"),
                         QStringLiteral("ßtraße.ods"),
                         QStringLiteral("日本語.ods")};
    QStringList folders = {QStringLiteral(".hidden folder/."), QStringLiteral("link to Sub/@"),
                           QStringLiteral("Sub/"), QStringLiteral("zebra/"),
                           QStringLiteral("Émigré/")};
#ifdef Q_OS_WIN
    for (const QString& link :
         {QStringLiteral("link to plain.ods@"), QStringLiteral("link to Sub/@")}) {
        files.removeAll(link);
        folders.removeAll(link);
    }
    files.insert(files.indexOf(QStringLiteral("Äpfel.ods")), QStringLiteral("system.ods"));
    files.insert(files.indexOf(QStringLiteral("myfile.ods")), QStringLiteral("hidden system.ods."));
    folders.insert(1, QStringLiteral("hidden system/."));
#endif
    QStringList all = {QStringLiteral(".hidden folder/."), QStringLiteral(".hidden read-only.ods."),
                       QStringLiteral(".hidden.ods."),     QStringLiteral("apple.ods"),
                       QStringLiteral("BANANA split.ods"), QStringLiteral("Banana.ods"),
                       QStringLiteral("cherry.ods"),       QStringLiteral("dangling.ods!@"),
                       QStringLiteral("Grüße.ods"),        QStringLiteral("link to plain.ods@"),
                       QStringLiteral("link to Sub/@"),    QStringLiteral("myfile.ods"),
                       QStringLiteral("my_file.ods"),      QStringLiteral("plain.ods"),
                       QStringLiteral("read-only.ods"),    QStringLiteral("Sub/"),
                       QStringLiteral("zebra/"),           QStringLiteral("Äpfel.ods"),
                       QStringLiteral("Émigré/"),          QStringLiteral("émile.ods"),
                       QStringLiteral("ßtraße.ods"),       QStringLiteral("日本語.ods")};
#ifdef Q_OS_WIN
    all.insert(all.indexOf(QStringLiteral("link to plain.ods@")),
               QStringLiteral("hidden system/."));
    all.insert(all.indexOf(QStringLiteral("link to plain.ods@")),
               QStringLiteral("hidden system.ods."));
    all.insert(all.indexOf(QStringLiteral("zebra/")), QStringLiteral("system.ods"));
    for (const QString& link :
         {QStringLiteral("dangling.ods!@"), QStringLiteral("link to plain.ods@"),
          QStringLiteral("link to Sub/@")})
        all.removeAll(link);
#endif
    const QStringList inner{QStringLiteral("inner.ods")};
    QTest::newRow("all") << QString() << ListedEntries::All << all << false;
    QTest::newRow("folders, links to them too")
        << QString() << ListedEntries::Folders << folders << false;
    QTest::newRow("files, links to them too")
        << QString() << ListedEntries::Files << files << false;
    QTest::newRow("subfolder") << QStringLiteral("/Sub") << ListedEntries::All << inner << false;
    QTest::newRow("subfolder, separator after")
        << QStringLiteral("/Sub/") << ListedEntries::All << inner << false;
    QTest::newRow("empty folder") << QStringLiteral("/zebra") << ListedEntries::All << QStringList()
                                  << false;
#ifdef Q_OS_WIN
    QTest::newRow("other case") << QStringLiteral("/SUB") << ListedEntries::Files << inner << false;
    QTest::newRow("slashes") << QStringLiteral("/Sub/") << ListedEntries::All << inner << true;
#else
    QTest::newRow("through a link")
        << QStringLiteral("/link to Sub") << ListedEntries::Files << inner << false;
#endif
}

void FileSystemContractTest::listing()
{
    QFETCH(QString, folder);
    QFETCH(ListedEntries, which);
    QFETCH(QStringList, texts);
    QFETCH(bool, slashes);
    QString path = m_tree.Top() + folder;
    path.replace(QLatin1Char('/'), m_files.Form().separator);
    if (slashes)
        path.replace(m_files.Form().separator, QLatin1Char('/'));
    QCOMPARE(ListingTexts(m_files.ListFolder(path, which)), texts);
}

// Each row's names in their order, made in a folder of their own.
void FileSystemContractTest::order_data()
{
    QTest::addColumn<QStringList>("sorted");
    // "_", "[", "]", "^" and "`" come after the letters, as upper case puts them.
    QTest::newRow("punctuation after the letters") << QStringList{
        QStringLiteral("myfile.ods"), QStringLiteral("myz.ods"),  QStringLiteral("my[x.ods"),
        QStringLiteral("my]x.ods"),   QStringLiteral("my^x.ods"), QStringLiteral("my_file.ods"),
        QStringLiteral("my`x.ods")};
    // Each character folds to one (the simple mapping): "ß" stays itself and sorts after every
    // ASCII letter, where a full upper-casing ("SS") would put "straße" before "strast".
    QTest::newRow("sharp s after t")
        << QStringList{QStringLiteral("strast.ods"), QStringLiteral("straße.ods")};
    QTest::newRow("sharp s, upper and lower")
        << QStringList{QStringLiteral("Mast.ods"), QStringLiteral("Maße.ods")};
    QTest::newRow("fi ligature after every letter")
        << QStringList{QStringLiteral("fjord.ods"), QStringLiteral("\u00e9t\u00e9.ods"),
                       QStringLiteral("\ufb01le.ods")};
    QTest::newRow("accented letters fold one to one")
        << QStringList{QStringLiteral("\u00e9a.ods"), QStringLiteral("\u00c9b.ods"),
                       QStringLiteral("\u00e9c.ods")};
#ifndef Q_OS_WIN
    // Names that differ only in case are two files here; their bytes decide. A backslash is a
    // letter of a name.
    QTest::newRow("case twins by their bytes")
        << QStringList{QStringLiteral("MYZ.ods"), QStringLiteral("myz.ods"),
                       QStringLiteral("my[x.ods"), QStringLiteral("my\\x.ods")};
    // "ſ" (long s) and "ı" (dotless i) upper-case to ASCII letters: a name with one folds as a
    // name of ASCII letters does, and their bytes decide between them.
    QTest::newRow("folded alike beyond ASCII, by their bytes") << QStringList{
        QStringLiteral("ib.ods"), QStringLiteral("\u0131b.ods"), QStringLiteral("Sa.ods"),
        QStringLiteral("sa.ods"), QStringLiteral("\u017fa.ods")};
#endif
}

void FileSystemContractTest::order()
{
    QFETCH(QStringList, sorted);
    const QString folder = QStringLiteral("order ") + QString::fromLatin1(QTest::currentDataTag());
    m_tree.MakeFolder(folder);
    for (auto name = sorted.crbegin(); name != sorted.crend(); ++name)
        m_tree.MakeFile(folder + QLatin1Char('/') + *name);
    QStringList names;
    for (const DirectoryEntry& entry : m_files.ListFolder(m_tree.PathOf(folder)))
        names << entry.name;
    QCOMPARE(names, sorted);
}

void FileSystemContractTest::attributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("attributes"); // -1: nothing
    QTest::newRow("plain file") << QStringLiteral("plain.ods") << qint64(32);
    QTest::newRow("hidden file") << QStringLiteral(".hidden.ods") << qint64(34);
    QTest::newRow("read-only file") << QStringLiteral("read-only.ods") << qint64(33);
    QTest::newRow("hidden read-only file") << QStringLiteral(".hidden read-only.ods") << qint64(35);
    QTest::newRow("folder") << QStringLiteral("Sub") << qint64(16);
    QTest::newRow("folder, separator after") << QStringLiteral("Sub/") << qint64(16);
    QTest::newRow("hidden folder") << QStringLiteral(".hidden folder") << qint64(18);
    QTest::newRow("in a folder") << QStringLiteral("Sub/inner.ods") << qint64(32);
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße.ods") << qint64(32);
    QTest::newRow("missing") << QStringLiteral("nope.ods") << qint64(-1);
    QTest::newRow("below a file") << QStringLiteral("plain.ods/x") << qint64(-1);
    QTest::newRow("NUL inside") << QStringLiteral("plain.ods<nul>x") << qint64(-1);
#ifdef Q_OS_WIN
    QTest::newRow("system file") << QStringLiteral("system.ods") << qint64(36);
    QTest::newRow("hidden system file") << QStringLiteral("hidden system.ods") << qint64(38);
    QTest::newRow("hidden system folder") << QStringLiteral("hidden system") << qint64(22);
    QTest::newRow("other case") << QStringLiteral(".HIDDEN.ODS") << qint64(34);
    QTest::newRow("non-ASCII, other case") << QStringLiteral("ÄPFEL.ods") << qint64(32);
    QTest::newRow("slashes") << QStringLiteral("<top>/Sub/inner.ods") << qint64(32);
    QTest::newRow("mixed separators") << QStringLiteral("<top>/Sub\\inner.ods") << qint64(32);
#else
    QTest::newRow("link to a folder") << QStringLiteral("link to Sub") << qint64(16 | 1024);
    QTest::newRow("link to a file") << QStringLiteral("link to plain.ods") << qint64(32 | 1024);
    // A link that leads nowhere is only a link.
    QTest::newRow("dangling link") << QStringLiteral("dangling.ods") << qint64(1024);
#endif
}

void FileSystemContractTest::attributes()
{
    QFETCH(QString, name);
    QFETCH(qint64, attributes);
    // "<top>" is the tree's folder with "/" separators, as Qt writes paths.
    const QString top = QStringLiteral("<top>");
    const QString path =
        name.startsWith(top)
            ? QString(m_tree.Top()).replace(m_files.Form().separator, QLatin1Char('/')) +
                  name.mid(top.size())
            : Resolve(m_tree, name);
    const std::optional<quint32> read = m_files.Attributes(path);
    QCOMPARE(read ? qint64(*read) : qint64(-1), attributes);
}

void FileSystemContractTest::openableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("openable");
    QTest::newRow("file") << QStringLiteral("plain.ods") << true;
    QTest::newRow("hidden read-only file") << QStringLiteral(".hidden read-only.ods") << true;
    QTest::newRow("in a folder") << QStringLiteral("Sub/inner.ods") << true;
    QTest::newRow("non-ASCII") << QStringLiteral("日本語.ods") << true;
    QTest::newRow("folder") << QStringLiteral("Sub") << false;
    QTest::newRow("missing") << QStringLiteral("nope.ods") << false;
    QTest::newRow("below a file") << QStringLiteral("plain.ods/x") << false;
    QTest::newRow("NUL inside") << QStringLiteral("plain.ods<nul>x") << false;
    QTest::newRow("empty") << QStringLiteral("<") << false;
#ifdef Q_OS_WIN
    QTest::newRow("other case") << QStringLiteral("PLAIN.ODS") << true;
    QTest::newRow("hidden system file") << QStringLiteral("hidden system.ods") << true;
    QTest::newRow("hidden system folder") << QStringLiteral("hidden system") << false;
    QTest::newRow("a device") << QStringLiteral("<NUL") << false;
#else
    QTest::newRow("a device") << QStringLiteral("</dev/null") << false;
    QTest::newRow("link to a file") << QStringLiteral("link to plain.ods") << true;
    QTest::newRow("dangling link") << QStringLiteral("dangling.ods") << false;
    QTest::newRow("link to a folder") << QStringLiteral("link to Sub") << false;
#endif
}

void FileSystemContractTest::openableFile()
{
    QFETCH(QString, name);
    QFETCH(bool, openable);
    QCOMPARE(m_files.IsOpenableFile(Resolve(m_tree, name)), openable);
}

void FileSystemContractTest::lastModified_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("file") << QStringLiteral("apple.ods")
                          << QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    QTest::newRow("folder") << QStringLiteral("zebra")
                            << QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59, 1), Qt::UTC);
    // Rounded down to the millisecond, on both sides of 1970.
    QTest::newRow("before 1970") << QStringLiteral("cherry.ods")
                                 << QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40, 5), Qt::UTC);
}

void FileSystemContractTest::lastModified()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, moment);
    m_tree.SetModified(name, moment);
    const std::optional<QDateTime> read = m_files.LastModified(m_tree.PathOf(name));
    QVERIFY(read);
    QCOMPARE(read->toUTC(), moment);
    QVERIFY(!m_files.LastModified(m_tree.PathOf(QStringLiteral("nope.ods"))));
}

void FileSystemContractTest::missingFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("missing") << QStringLiteral("nope");
    QTest::newRow("below a missing folder") << QStringLiteral("nope/deeper");
    QTest::newRow("a file") << QStringLiteral("plain.ods");
    QTest::newRow("empty") << QStringLiteral("<");
    QTest::newRow("NUL inside") << QStringLiteral("Sub<nul>x");
#ifndef Q_OS_WIN
    QTest::newRow("a dangling link") << QStringLiteral("dangling.ods");
#endif
}

void FileSystemContractTest::missingFolder()
{
    QFETCH(QString, folder);
    try {
        m_files.ListFolder(Resolve(m_tree, folder), ListedEntries::All);
        QFAIL("listed");
    } catch (const Failure& failure) {
        QCOMPARE(failure.description(), QStringLiteral("Path not found"));
        QCOMPARE(failure.code(), 76);
    }
}

// A folder the user may not read, or that another program holds without sharing.
void FileSystemContractTest::refusedFolder()
{
    m_tree.MakeFolder(QStringLiteral("refused"));
    m_tree.MakeFile(QStringLiteral("refused/x.ods"));
    QString description;
    qint32 code = 0;
    {
        const auto release = m_tree.Refuse(QStringLiteral("refused"));
        try {
            m_files.ListFolder(m_tree.PathOf(QStringLiteral("refused")), ListedEntries::All);
        } catch (const Failure& failure) {
            description = failure.description();
            code = failure.code();
        }
        release();
    }
    QCOMPARE(description, QStringLiteral("Permission denied"));
    QCOMPARE(code, 70);
    QCOMPARE(ListingTexts(m_files.ListFolder(m_tree.PathOf(QStringLiteral("refused")))),
             QStringList{QStringLiteral("x.ods")});
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int failed = 0;
    for (const auto& make : {MakeNativeTree, MakeFakeTree}) {
        const std::unique_ptr<FileTree> tree = make();
        FileSystemContractTest test(*tree);
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "test_file_system_contract.moc"
