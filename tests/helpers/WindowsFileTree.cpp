/*
 * Builds files, folders and links in a temporary folder through the Win32 API, for tests that run
 * against the real Windows file system. Each operation takes a name, which Wide turns into a full
 * wide-character path by way of PathOf. Creation and attributes are separate steps: the item is
 * made first, then Apply adds the attributes. Failures end the method through QVERIFY2, or the
 * program through qFatal where there is no way to return.
 */
#include "FileTree.h"

#include "platform/win32/SystemText.h"
#include "platform/win32/WindowsFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <windows.h>

namespace dravenholt::testing {

namespace {

// Attributes are set as Windows programs set them; the names say nothing about them.
class WindowsFileTree final : public FileTree {
public:
    WindowsFileTree()
    {
        // QVERIFY2 cannot report from here, and without the folder no later call could work, so
        // the program ends.
        if (!m_dir.isValid())
            qFatal("no temporary folder: %s", qPrintable(m_dir.errorString()));
    }

    QString Adapter() const override { return QStringLiteral("the Windows file system"); }
    FileSystem& Files() const override { return m_files; }
    QString Top() const override { return QDir::toNativeSeparators(m_dir.path()); }

    void MakeFolder(const QString& name, quint32 attributes) override
    {
        QVERIFY2(::CreateDirectoryW(Wide(name).c_str(), nullptr), qPrintable(Failed(name)));
        Apply(name, attributes);
    }
    void MakeFile(const QString& name, quint32 attributes) override
    {
        // CREATE_NEW fails when the name is taken, so a test cannot reuse a file by mistake.
        HANDLE file = ::CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY2(file != INVALID_HANDLE_VALUE, qPrintable(Failed(name)));
        ::CloseHandle(file);
        Apply(name, attributes);
    }
    void MakeLink(const QString& name, const QString& target) override
    {
        // Windows has separate links for files and folders, so the target's kind must be known
        // now. A target that does not exist yet gets a file link.
        const DWORD targetAttributes = ::GetFileAttributesW(Wide(target).c_str());
        const bool folder = targetAttributes != INVALID_FILE_ATTRIBUTES &&
                            (targetAttributes & FILE_ATTRIBUTE_DIRECTORY);
        // The second flag lets an account without administrator rights make the link when
        // developer mode is on.
        const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
        QVERIFY2(::CreateSymbolicLinkW(Wide(name).c_str(), Wide(target).c_str(), flags),
                 qPrintable(Failed(name)));
        // wine's CreateSymbolicLinkW answers yes and makes nothing.
        QVERIFY2(::GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES,
                 qPrintable(PathOf(name) + QStringLiteral(": the system made no link")));
    }
    void SetModified(const QString& name, const QDateTime& moment) override
    {
        // Backup semantics are needed to open a folder at all, and the right to write attributes
        // is enough to set a time.
        HANDLE file = ::CreateFileW(Wide(name).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        QVERIFY2(file != INVALID_HANDLE_VALUE, qPrintable(Failed(name)));
        // Half a millisecond past the moment, in 100 ns steps from 1601: the adapter rounds down.
        const qint64 steps = moment.toMSecsSinceEpoch() * 10000 + 5000 + 116444736000000000LL;
        // FILETIME wants two 32-bit halves. One millisecond after 1970 gives 10000 + 5000 +
        // 116444736000000000 = 116444736000015000, or 0x019DB1DED53EBA98: the low half is
        // 0xD53EBA98, the high half 0x019DB1DE.
        const FILETIME written{DWORD(steps & 0xFFFFFFFF), DWORD(steps >> 32)};
        const bool set = ::SetFileTime(file, nullptr, nullptr, &written);
        // Read before CloseHandle, which could overwrite it.
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        QVERIFY2(set, qPrintable(SystemText(error)));
    }
    // Makes others fail to open the item for reading, writing or deleting until the returned
    // function is called. Call it exactly once, and before the tree goes away, as the folder
    // cannot be removed while the handle is open.
    std::function<void()> Refuse(const QString& name) override
    {
        // Held open without sharing, as another program may hold it.
        HANDLE held = ::CreateFileW(Wide(name).c_str(), FILE_LIST_DIRECTORY, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (held == INVALID_HANDLE_VALUE)
            qFatal("cannot hold %s", qPrintable(Failed(name)));
        return [held] { ::CloseHandle(held); };
    }

private:
    std::wstring Wide(const QString& name) const { return PathOf(name).toStdWString(); }
    QString Failed(const QString& name) const
    {
        return PathOf(name) + QStringLiteral(": ") + SystemText(::GetLastError());
    }
    // Adds to the attributes the system has set itself: archive (0x20) with hidden (0x2) gives
    // 0x22. Setting the new ones alone would clear the others.
    void Apply(const QString& name, quint32 attributes)
    {
        if (attributes == 0)
            return;
        const DWORD present = ::GetFileAttributesW(Wide(name).c_str());
        QVERIFY2(present != INVALID_FILE_ATTRIBUTES, qPrintable(Failed(name)));
        QVERIFY2(::SetFileAttributesW(Wide(name).c_str(), present | attributes),
                 qPrintable(Failed(name)));
    }

    QTemporaryDir m_dir;
    // Mutable because Files is const but hands out a reference that can be changed.
    mutable WindowsFileSystem m_files;
};

} // namespace

std::unique_ptr<FileTree> MakeNativeTree()
{
    return std::make_unique<WindowsFileTree>();
}

} // namespace dravenholt::testing
