#include "helpers/FileTree.h"
#include "platform/win32/SystemText.h"
#include "platform/win32/WindowsFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <windows.h>

using namespace dravenholt;
using namespace dravenholt::testing;

namespace {

std::wstring Wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

// What only Windows has of its file system, beyond the contract every file system keeps (in the
// contract tests): a file another program holds without sharing, and paths beyond MAX_PATH.
class WindowsFileSystemTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void openableWhileAnotherProgramHoldsIt();
    void pathLongerThanMaxPath();

private:
    QString PathOf(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    static void MakeFile(const QString& path);

    QTemporaryDir m_dir;
    WindowsFileSystem m_fileSystem;
};

void WindowsFileSystemTest::MakeFile(const QString& path)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY2(file != INVALID_HANDLE_VALUE,
             qPrintable(path + QStringLiteral(": ") + SystemText(::GetLastError())));
    ::CloseHandle(file);
}

void WindowsFileSystemTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    MakeFile(PathOf(QStringLiteral("apple.ods")));
}

// A spreadsheet another program has open without sharing it is still there.
void WindowsFileSystemTest::openableWhileAnotherProgramHoldsIt()
{
    const QString path = PathOf(QStringLiteral("apple.ods"));
    HANDLE held = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY2(held != INVALID_HANDLE_VALUE, qPrintable(SystemText(::GetLastError())));
    const bool openable = m_fileSystem.IsOpenableFile(path);
    ::CloseHandle(held);
    QVERIFY(openable);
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
                 qPrintable(SystemText(::GetLastError())));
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
    QCOMPARE(ListingTexts(m_fileSystem.ListFolder(folder, ListedEntries::All)),
             QStringList{QStringLiteral("Grüße.ods")});
    QCOMPARE(ListingTexts(
                 m_fileSystem.ListFolder(folder + QStringLiteral("/.."), ListedEntries::Folders)),
             QStringList{part + QLatin1Char('/')});
}

QTEST_GUILESS_MAIN(WindowsFileSystemTest)
#include "test_windows_file_system.moc"
