/*
 * Makes workbook files from templates in the test data folder by plain text replacement. TestData
 * reads and fills a template, LinkedWorkbook fills the one with links, and StuckWorkbook writes
 * that one to disk with its links pointing at a folder that holds a FIFO.
 */
#include "TestWorkbooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

namespace dravenholt::testing {

QByteArray TestData(const QString& name, const QList<std::pair<QString, QString>>& replacements)
{
    QFile file(QStringLiteral(DRAVENHOLT_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("no test data %s", qPrintable(file.fileName()));
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // Each pass works on the result of the one before, so a value put in earlier is searched for
    // later placeholders too.
    for (const auto& [placeholder, value] : replacements)
        text.replace(placeholder, value);
    return text.toUtf8();
}

QByteArray LinkedWorkbook(const QString& base, const QString& marker)
{
    return TestData(QStringLiteral("linked.fods"),
                    {{QStringLiteral("BASE"), base}, {QStringLiteral("MARKER"), marker}});
}

QString StuckWorkbook(const QString& folder)
{
    const QString links = folder + QStringLiteral("/fifo-links");
    QDir().mkpath(links);
    const QString fifo = links + QStringLiteral("/image.png");
    // A FIFO left by an earlier call is used again, since mkfifo fails on a name that exists.
    if (!QFileInfo::exists(fifo) && ::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        return {};
    const QString path = folder + QStringLiteral("/stuck on a FIFO.fods");
    QFile file(path);
    const QByteArray bytes =
        LinkedWorkbook(QUrl::fromLocalFile(links).toString(), QStringLiteral("MARKER-STUCK"));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace dravenholt::testing
