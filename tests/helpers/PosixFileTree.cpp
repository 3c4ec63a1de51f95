/*
 * Builds folders, files and links in a temporary folder, for tests that run against the POSIX file
 * system, and hands the tree out through MakeNativeTree. The folder is removed with the object.
 * Refuse reaches further than the tree: it takes capabilities from the calling thread, and they
 * stay away until the function it returned is called.
 */
#include "FileTree.h"

#include "platform/posix/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dravenholt::testing {

namespace {

// Whether the process may pass over a folder's permissions, as root may and a user may not.
// Without it a folder without read permission refuses its listing, whoever runs the test.
void OverridePermissions(bool allowed)
{
    // The 0 stands for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        qFatal("capget: %s", strerror(errno));
    // Each capability is one bit in an array of 32-bit words: number 2 is bit 1u << 2 of data[0].
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        const quint32 bit = 1u << (capability % 32);
        auto& effective = data[capability / 32].effective;
        // Only the effective set changes. The permitted set keeps the bit, which is what lets a
        // later call raise it again; for a user without it the mask is 0 and nothing is raised.
        if (allowed)
            effective |= data[capability / 32].permitted & bit;
        else
            effective &= ~bit;
    }
    if (::syscall(SYS_capset, &header, data) != 0)
        qFatal("capset: %s", strerror(errno));
}

class PosixFileTree final : public FileTree {
public:
    PosixFileTree()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder: %s", qPrintable(m_dir.errorString()));
    }

    QString Adapter() const override { return QStringLiteral("the POSIX file system"); }
    FileSystem& Files() const override { return m_files; }
    QString Top() const override { return m_dir.path(); }

    void MakeFolder(const QString& name, quint32 attributes) override
    {
        QVERIFY2(QDir().mkdir(PathOf(name)), qPrintable(PathOf(name)));
        Apply(name, attributes);
    }
    void MakeFile(const QString& name, quint32 attributes) override
    {
        QFile file(PathOf(name));
        // NewOnly makes a name that is already there fail the test instead of reusing the file.
        QVERIFY2(file.open(QIODevice::NewOnly), qPrintable(file.fileName() + file.errorString()));
        file.close();
        Apply(name, attributes);
    }
    void MakeLink(const QString& name, const QString& target) override
    {
        // symlink does not look at the target, so a link to nothing can be made too.
        QVERIFY2(::symlink(QFile::encodeName(PathOf(target)).constData(),
                           QFile::encodeName(PathOf(name)).constData()) == 0,
                 strerror(errno));
    }
    void SetModified(const QString& name, const QDateTime& moment) override
    {
        // Half a millisecond past the moment: the adapter rounds down.
        const qint64 msecs = moment.toMSecsSinceEpoch();
        qint64 seconds = msecs / 1000;
        qint64 nanoseconds = (msecs % 1000) * 1000000 + 500000;
        // Before 1970 the remainder is negative, but the nanoseconds have to lie between 0 and
        // 999999999. For -1 ms they come to -500000 with 0 seconds, which becomes second -1 and
        // 999500000; rounded down, that is -1 ms again.
        if (nanoseconds < 0) {
            --seconds;
            nanoseconds += 1000000000;
        }
        const timespec times[2] = {{time_t(seconds), long(nanoseconds)},
                                   {time_t(seconds), long(nanoseconds)}};
        // With the flags at 0 a link is followed: its target gets the times.
        QVERIFY2(::utimensat(AT_FDCWD, QFile::encodeName(PathOf(name)).constData(), times, 0) == 0,
                 strerror(errno));
    }
    std::function<void()> Refuse(const QString& name) override
    {
        const QByteArray path = QFile::encodeName(PathOf(name));
        if (::chmod(path.constData(), 0) != 0)
            qFatal("chmod %s: %s", path.constData(), strerror(errno));
        OverridePermissions(false);
        // Gives the folder mode 0700, whatever it had before. The path is captured by value, so
        // the function does not refer to the tree.
        return [path] {
            OverridePermissions(true);
            ::chmod(path.constData(), 0700);
        };
    }

private:
    void Apply(const QString& name, quint32 attributes)
    {
        // Hidden is the name's leading "."; there is no system attribute.
        QVERIFY(!(attributes & FileAttribute::Hidden) ||
                name.section(QLatin1Char('/'), -1).startsWith(QLatin1Char('.')));
        QVERIFY(!(attributes & FileAttribute::System));
        if (attributes & FileAttribute::ReadOnly)
            QVERIFY(::chmod(QFile::encodeName(PathOf(name)).constData(), 0444) == 0);
    }

    QTemporaryDir m_dir;
    // Mutable because Files() is const but hands out a reference through which the file system can
    // be changed.
    mutable PosixFileSystem m_files;
};

} // namespace

std::unique_ptr<FileTree> MakeNativeTree()
{
    return std::make_unique<PosixFileTree>();
}

} // namespace dravenholt::testing
