// Builds a tree of about 100,000 files in 5,000 folders and times the folder scan plus the
// "*.ods" listing of every folder (yields to the event loop included) against
// "find <dir> -type f -iname '*.ods'" in the same run. Prints both and their ratio.
// Not a test: the ratio is judged by whoever runs it; the exit status says only whether both
// found the same files. Run: build/tests/bench/bench_scan
#include "fakes/FakeDialogs.h"
#include "joblist/FolderScan.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/qt/QtEventPump.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace dravenholt;

namespace {

// 10 folders, 10 in each, 49 in each of those: 5,010 folders of 20 files each.
int MakeTree(const QString& root)
{
    const char* kinds[] = {".ods", ".ODS", ".txt", ".ods", ".csv"};
    int files = 0;
    auto fill = [&](const QString& folder) {
        QDir().mkpath(folder);
        for (int f = 0; f < 20; ++f) {
            QFile file(folder +
                       QStringLiteral("/sheet %1%2").arg(f).arg(QLatin1String(kinds[f % 5])));
            file.open(QIODevice::WriteOnly);
            ++files;
        }
    };
    for (int a = 0; a < 10; ++a) {
        const QString first = root + QStringLiteral("/area %1").arg(a);
        fill(first);
        for (int b = 0; b < 10; ++b) {
            const QString second = first + QStringLiteral("/year %1").arg(2000 + b);
            fill(second);
            for (int c = 0; c < 49; ++c)
                fill(second + QStringLiteral("/month %1").arg(c));
        }
    }
    return files;
}

qint64 Ours(const QString& root, int* found)
{
    PosixFileSystem fileSystem;
    FakeDialogs dialogs;
    QtEventPump events;
    ApplicationTitle title;
    ErrorReport report(dialogs, title);
    FolderScan scan(fileSystem, events, report);
    QElapsedTimer clock;
    clock.start();
    const ScanResult folders = scan.Folders({root + QLatin1Char('/')}, true);
    *found = int(scan.FilesToAdd(folders.paths, QStringLiteral("*.ods")).paths.size());
    return clock.elapsed();
}

qint64 Find(const QString& root, int* found)
{
    QElapsedTimer clock;
    clock.start();
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-iname"), QStringLiteral("*.ods")});
    find.waitForFinished(600000);
    *found = int(find.readAllStandardOutput().count('\n'));
    return clock.elapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("tree"));
    const int files = MakeTree(root);

    // Best of three each, on a warm cache, alternating so neither profits from the order.
    qint64 ours = -1;
    qint64 find = -1;
    int oursFound = 0;
    int findFound = 0;
    for (int round = 0; round < 3; ++round) {
        const qint64 a = Ours(root, &oursFound);
        const qint64 b = Find(root, &findFound);
        ours = ours < 0 ? a : std::min(ours, a);
        find = find < 0 ? b : std::min(find, b);
    }
    std::printf("tree: %d files in 5010 folders\nours (scan + listing, yields included): %lld ms, "
                "%d files\n"
                "find -type f -iname '*.ods': %lld ms, %d files\nratio ours/find: %.2f (target at "
                "most 1.20)\n",
                files, ours, oursFound, find, findFound,
                double(ours) / double(std::max<qint64>(find, 1)));
    return oursFound == findFound ? 0 : 1;
}
