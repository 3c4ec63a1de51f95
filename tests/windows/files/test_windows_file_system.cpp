#include "platform/Failure.h"
#include "platform/win32/WindowsFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <windows.h>

using namespace dravenholt;

namespace {

// How a listing reads in a failure: each name, "/" after a folder, "!" after an entry that is
// neither folder nor file, "@" after a link, "?" after a name that is not text.
QStringList Texts(const QList<DirectoryEntry>& entries)
{
    QStringList texts;
    for (const DirectoryEntry& entry : entries) {
        QString text = entry.name;
        if (entry.isFolder)
            text += QLatin1Char('/');
        if (!entry.isFolder && !entry.isFile)
            text += QLatin1Char('!');
        if (entry.isLink)
            text += QLatin1Char('@');
        if (!entry.textName)
            text += QLatin1Char('?');
        texts << text;
    }
    return texts;
}

std::wstring Wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString SystemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message =
        text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(error);
    ::LocalFree(text);
    return message;
}

// A file time half a millisecond past the moment, in the system's 100 ns steps from 1601.
FILETIME HalfAMillisecondPast(const QDateTime& moment)
{
    const qint64 steps = moment.toMSecsSinceEpoch() * 10000 + 5000 + 116444736000000000LL;
    return {DWORD(steps & 0xFFFFFFFF), DWORD(steps >> 32)};
}

} // namespace

// The Windows file system on a real folder tree made here, with attributes set the way Windows
// programs set them: the attribute values Windows gives, the listing's order and filters, what a
// missing or refused folder throws, and paths with either separator and beyond MAX_PATH.
class WindowsFileSystemTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void attributes_data();
    void attributes();
    void lastModified_data();
    void lastModified();
    void openableFile_data();
    void openableFile();
    void openableWhileAnotherProgramHoldsIt();
    void listing_data();
    void listing();
    void missingFolder_data();
    void missingFolder();
    void refusedFolder();
    void pathLongerThanMaxPath();

private:
    // The path of a name in the tree; "\" or "/" as the name writes them, the tree's own part
    // with "/" or "\" as asked.
    QString PathOf(const QString& name, bool backslashes = false) const;
    static void MakeFile(const QString& path, DWORD attributes = 0);
    static void MakeFolder(const QString& path, DWORD attributes = 0);

    QTemporaryDir m_dir;
    WindowsFileSystem m_fileSystem;
};

QString WindowsFileSystemTest::PathOf(const QString& name, bool backslashes) const
{
    const QString path = m_dir.path() + QLatin1Char('/') + name;
    return backslashes ? QDir::toNativeSeparators(path) : path;
}

void WindowsFileSystemTest::MakeFile(const QString& path, DWORD attributes)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY2(file != INVALID_HANDLE_VALUE,
             qPrintable(path + QStringLiteral(": ") + SystemMessage(::GetLastError())));
    ::CloseHandle(file);
    if (attributes != 0)
        QVERIFY2(::SetFileAttributesW(Wide(path).c_str(), attributes),
                 qPrintable(path + QStringLiteral(": ") + SystemMessage(::GetLastError())));
}

void WindowsFileSystemTest::MakeFolder(const QString& path, DWORD attributes)
{
    QVERIFY2(::CreateDirectoryW(Wide(path).c_str(), nullptr),
             qPrintable(path + QStringLiteral(": ") + SystemMessage(::GetLastError())));
    if (attributes != 0)
        QVERIFY2(::SetFileAttributesW(Wide(path).c_str(), attributes),
                 qPrintable(path + QStringLiteral(": ") + SystemMessage(::GetLastError())));
}

void WindowsFileSystemTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Attributes set as Windows programs set them; the names say nothing about them.
    MakeFile(PathOf(QStringLiteral("plain.ods")));
    MakeFile(PathOf(QStringLiteral("hidden.ods")), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    MakeFile(PathOf(QStringLiteral("system.ods")), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    MakeFile(PathOf(QStringLiteral("read-only.ods")),
             FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    MakeFile(PathOf(QStringLiteral("hidden system.ods")),
             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    MakeFolder(PathOf(QStringLiteral("Sub")));
    MakeFile(PathOf(QStringLiteral("Sub/inner.ods")));
    MakeFolder(PathOf(QStringLiteral("Hidden system")),
               FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Names whose order depends on how case is folded, and names beyond ASCII.
    for (const char* name :
         {"apple.ods", "Banana.ods", "BANANA split.ods", "cherry.ods", "myfile.ods", "my_file.ods",
          "Äpfel.ods", "émile.ods", "Grüße.ods", "日本語.ods", "ßtraße.ods"})
        MakeFile(PathOf(QString::fromUtf8(name)));
    MakeFolder(PathOf(QStringLiteral("zebra")));
    MakeFolder(PathOf(QStringLiteral("Émigré")));
}

void WindowsFileSystemTest::attributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("backslashes");
    QTest::addColumn<qint64>("attributes"); // -1: nothing
    QTest::newRow("plain file") << QStringLiteral("plain.ods") << false << qint64(32);
    QTest::newRow("hidden file") << QStringLiteral("hidden.ods") << false << qint64(34);
    QTest::newRow("system file") << QStringLiteral("system.ods") << false << qint64(36);
    QTest::newRow("read-only file") << QStringLiteral("read-only.ods") << false << qint64(33);
    QTest::newRow("hidden system file")
        << QStringLiteral("hidden system.ods") << false << qint64(38);
    QTest::newRow("folder") << QStringLiteral("Sub") << false << qint64(16);
    QTest::newRow("folder, trailing separator") << QStringLiteral("Sub/") << false << qint64(16);
    QTest::newRow("hidden system folder") << QStringLiteral("Hidden system") << false << qint64(22);
    QTest::newRow("backslashes") << QStringLiteral("Sub\\inner.ods") << true << qint64(32);
    QTest::newRow("mixed separators") << QStringLiteral("Sub\\inner.ods") << false << qint64(32);
    QTest::newRow("other case") << QStringLiteral("HIDDEN.ODS") << false << qint64(34);
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße.ods") << false << qint64(32);
    QTest::newRow("non-ASCII, other case") << QStringLiteral("ÄPFEL.ods") << false << qint64(32);
    QTest::newRow("missing") << QStringLiteral("nope.ods") << false << qint64(-1);
    QTest::newRow("below a file") << QStringLiteral("plain.ods/x") << false << qint64(-1);
    QTest::newRow("NUL inside") << QStringLiteral("plain.ods<nul>x") << false << qint64(-1);
}

void WindowsFileSystemTest::attributes()
{
    QFETCH(QString, name);
    QFETCH(bool, backslashes);
    QFETCH(qint64, attributes);
    QString path = PathOf(name, backslashes);
    path.replace(QStringLiteral("<nul>"), QString(QChar(u'\0')));
    const std::optional<quint32> read = m_fileSystem.Attributes(path);
    QCOMPARE(read ? qint64(*read) : qint64(-1), attributes);
}

void WindowsFileSystemTest::lastModified_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("file") << QStringLiteral("plain.ods")
                          << QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    QTest::newRow("folder") << QStringLiteral("zebra")
                            << QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59, 1), Qt::UTC);
    // Rounded down to the millisecond, on both sides of 1970.
    QTest::newRow("before 1970") << QStringLiteral("cherry.ods")
                                 << QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40, 5), Qt::UTC);
}

void WindowsFileSystemTest::lastModified()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, moment);
    const std::wstring path = Wide(PathOf(name));
    HANDLE file =
        ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    QVERIFY2(file != INVALID_HANDLE_VALUE, qPrintable(SystemMessage(::GetLastError())));
    const FILETIME written = HalfAMillisecondPast(moment);
    const bool set = ::SetFileTime(file, nullptr, nullptr, &written);
    ::CloseHandle(file);
    QVERIFY2(set, qPrintable(SystemMessage(::GetLastError())));

    const std::optional<QDateTime> read = m_fileSystem.LastModified(PathOf(name));
    QVERIFY(read);
    QCOMPARE(read->toUTC(), moment);
    QVERIFY(!m_fileSystem.LastModified(PathOf(QStringLiteral("nope.ods"))));
}

void WindowsFileSystemTest::openableFile_data()
{
    QTest::addColumn<QString>("path"); // in the tree, or as written when it starts with "<"
    QTest::addColumn<bool>("openable");
    QTest::newRow("file") << QStringLiteral("plain.ods") << true;
    QTest::newRow("hidden system file") << QStringLiteral("hidden system.ods") << true;
    QTest::newRow("read-only file") << QStringLiteral("read-only.ods") << true;
    QTest::newRow("in a subfolder, backslashes") << QStringLiteral("Sub\\inner.ods") << true;
    QTest::newRow("other case") << QStringLiteral("PLAIN.ODS") << true;
    QTest::newRow("non-ASCII") << QStringLiteral("日本語.ods") << true;
    QTest::newRow("folder") << QStringLiteral("Sub") << false;
    QTest::newRow("hidden system folder") << QStringLiteral("Hidden system") << false;
    QTest::newRow("missing") << QStringLiteral("nope.ods") << false;
    QTest::newRow("below a file") << QStringLiteral("plain.ods/x") << false;
    QTest::newRow("a device") << QStringLiteral("<NUL") << false;
    QTest::newRow("empty") << QStringLiteral("<") << false;
}

void WindowsFileSystemTest::openableFile()
{
    QFETCH(QString, path);
    QFETCH(bool, openable);
    const QString full = path.startsWith(QLatin1Char('<')) ? path.mid(1) : PathOf(path);
    QCOMPARE(m_fileSystem.IsOpenableFile(full), openable);
}

// A spreadsheet another program has open without sharing it is still there.
void WindowsFileSystemTest::openableWhileAnotherProgramHoldsIt()
{
    const QString path = PathOf(QStringLiteral("apple.ods"));
    HANDLE held = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY2(held != INVALID_HANDLE_VALUE, qPrintable(SystemMessage(::GetLastError())));
    const bool openable = m_fileSystem.IsOpenableFile(path);
    ::CloseHandle(held);
    QVERIFY(openable);
}

void WindowsFileSystemTest::listing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<ListedEntries>("which");
    QTest::addColumn<QStringList>("texts");
    // Upper case is the fold: " " < "." < "-" < "_" < letters, so "MYFILE" before "MY_FILE"; a
    // name beyond ASCII after every ASCII one, "ß" having no upper case of its own.
    const QStringList files = {QStringLiteral("apple.ods"),     QStringLiteral("BANANA split.ods"),
                               QStringLiteral("Banana.ods"),    QStringLiteral("cherry.ods"),
                               QStringLiteral("Grüße.ods"),     QStringLiteral("hidden system.ods"),
                               QStringLiteral("hidden.ods"),    QStringLiteral("myfile.ods"),
                               QStringLiteral("my_file.ods"),   QStringLiteral("plain.ods"),
                               QStringLiteral("read-only.ods"), QStringLiteral("system.ods"),
                               QStringLiteral("Äpfel.ods"),     QStringLiteral("émile.ods"),
                               QStringLiteral("ßtraße.ods"),    QStringLiteral("日本語.ods")};
    const QStringList all = {QStringLiteral("apple.ods"),
                             QStringLiteral("BANANA split.ods"),
                             QStringLiteral("Banana.ods"),
                             QStringLiteral("cherry.ods"),
                             QStringLiteral("Grüße.ods"),
                             QStringLiteral("Hidden system/"),
                             QStringLiteral("hidden system.ods"),
                             QStringLiteral("hidden.ods"),
                             QStringLiteral("myfile.ods"),
                             QStringLiteral("my_file.ods"),
                             QStringLiteral("plain.ods"),
                             QStringLiteral("read-only.ods"),
                             QStringLiteral("Sub/"),
                             QStringLiteral("system.ods"),
                             QStringLiteral("zebra/"),
                             QStringLiteral("Äpfel.ods"),
                             QStringLiteral("Émigré/"),
                             QStringLiteral("émile.ods"),
                             QStringLiteral("ßtraße.ods"),
                             QStringLiteral("日本語.ods")};
    QTest::newRow("all") << QString() << ListedEntries::All << all;
    QTest::newRow("folders") << QString() << ListedEntries::Folders
                             << QStringList{QStringLiteral("Hidden system/"),
                                            QStringLiteral("Sub/"), QStringLiteral("zebra/"),
                                            QStringLiteral("Émigré/")};
    QTest::newRow("files") << QString() << ListedEntries::Files << files;
    QTest::newRow("subfolder, backslashes") << QStringLiteral("\\Sub") << ListedEntries::All
                                            << QStringList{QStringLiteral("inner.ods")};
    QTest::newRow("subfolder, trailing separator") << QStringLiteral("/Sub/") << ListedEntries::All
                                                   << QStringList{QStringLiteral("inner.ods")};
    QTest::newRow("subfolder, other case") << QStringLiteral("/SUB") << ListedEntries::Files
                                           << QStringList{QStringLiteral("inner.ods")};
    QTest::newRow("empty folder") << QStringLiteral("/zebra") << ListedEntries::All
                                  << QStringList();
}

void WindowsFileSystemTest::listing()
{
    QFETCH(QString, folder);
    QFETCH(ListedEntries, which);
    QFETCH(QStringList, texts);
    const QList<DirectoryEntry> entries = m_fileSystem.ListFolder(m_dir.path() + folder, which);
    QCOMPARE(Texts(entries), texts);
}

void WindowsFileSystemTest::missingFolder_data()
{
    QTest::addColumn<QString>("folder"); // in the tree, or as written when it starts with "<"
    QTest::newRow("missing") << QStringLiteral("nope");
    QTest::newRow("below a missing folder") << QStringLiteral("nope/deeper");
    QTest::newRow("a file") << QStringLiteral("plain.ods");
    QTest::newRow("empty") << QStringLiteral("<");
    QTest::newRow("NUL inside") << QStringLiteral("Sub<nul>x");
}

void WindowsFileSystemTest::missingFolder()
{
    QFETCH(QString, folder);
    QString path = folder.startsWith(QLatin1Char('<')) ? folder.mid(1) : PathOf(folder);
    path.replace(QStringLiteral("<nul>"), QString(QChar(u'\0')));
    try {
        m_fileSystem.ListFolder(path, ListedEntries::All);
        QFAIL("listed");
    } catch (const Failure& failure) {
        QCOMPARE(failure.description(), QStringLiteral("Path not found"));
        QCOMPARE(failure.code(), 76);
    }
}

// A folder another program holds without sharing refuses its listing.
void WindowsFileSystemTest::refusedFolder()
{
    const QString path = PathOf(QStringLiteral("Sub"));
    HANDLE held = ::CreateFileW(Wide(path).c_str(), FILE_LIST_DIRECTORY, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    QVERIFY2(held != INVALID_HANDLE_VALUE, qPrintable(SystemMessage(::GetLastError())));
    QString description;
    qint32 code = 0;
    try {
        m_fileSystem.ListFolder(path, ListedEntries::All);
    } catch (const Failure& failure) {
        description = failure.description();
        code = failure.code();
    }
    ::CloseHandle(held);
    QCOMPARE(description, QStringLiteral("Permission denied"));
    QCOMPARE(code, 70);
}

// Past MAX_PATH, with either separator, and with "." and ".." that the long form would take as
// names.
void WindowsFileSystemTest::pathLongerThanMaxPath()
{
    QString folder = m_dir.path() + QStringLiteral("/long");
    std::wstring made = L"\\\\?\\" + Wide(folder);
    QVERIFY(::CreateDirectoryW(made.c_str(), nullptr));
    const QString part = QStringLiteral("a folder name of forty characters, about");
    while (folder.size() < 2 * MAX_PATH) {
        folder += QLatin1Char('/') + part;
        made = L"\\\\?\\" + Wide(folder);
        QVERIFY2(::CreateDirectoryW(made.c_str(), nullptr),
                 qPrintable(SystemMessage(::GetLastError())));
    }
    const QString file = folder + QStringLiteral("/Grüße.ods");
    MakeFile(QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(file));

    QCOMPARE(m_fileSystem.Attributes(folder), std::optional<quint32>(16));
    QCOMPARE(m_fileSystem.Attributes(QDir::toNativeSeparators(file)), std::optional<quint32>(32));
    const QString roundabout =
        folder + QStringLiteral("/./../") + part + QStringLiteral("/Grüße.ods");
    QCOMPARE(m_fileSystem.Attributes(roundabout), std::optional<quint32>(32));
    QVERIFY(m_fileSystem.IsOpenableFile(roundabout));
    QVERIFY(m_fileSystem.LastModified(file));
    QCOMPARE(Texts(m_fileSystem.ListFolder(folder, ListedEntries::All)),
             QStringList{QStringLiteral("Grüße.ods")});
    QCOMPARE(Texts(m_fileSystem.ListFolder(folder + QStringLiteral("/.."), ListedEntries::Folders)),
             QStringList{part + QLatin1Char('/')});
}

QTEST_GUILESS_MAIN(WindowsFileSystemTest)
#include "test_windows_file_system.moc"
