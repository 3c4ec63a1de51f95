#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>
#include <QUrl>

#include <utility>

#include <sys/stat.h>

namespace dravenholt::testing {

// A file of the integration tests' data with each placeholder replaced, in the order given (a
// placeholder that starts another one comes first).
inline QByteArray TestData(const QString& name,
                           const QList<std::pair<QString, QString>>& replacements)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    for (const auto& [placeholder, value] : replacements)
        text.replace(placeholder, value);
    return text.toUtf8();
}

// A flat ODF workbook whose content points at the given base in every way a spreadsheet can:
// a linked image, a linked object, an external cell reference, a web service call, a sheet
// link and an area link. Its own first cell holds the marker; the linked cells hold cached
// values.
inline QByteArray LinkedWorkbook(const QString& base, const QString& marker)
{
    return TestData(QStringLiteral("linked.fods"),
                    {{QStringLiteral("BASE"), base}, {QStringLiteral("MARKER"), marker}});
}

// A workbook in folder whose linked image is a FIFO nobody writes to, so that loading it blocks
// for good; its path, or empty when it could not be made.
inline QString StuckWorkbook(const QString& folder)
{
    const QString links = folder + QStringLiteral("/fifo-links");
    QDir().mkpath(links);
    const QString fifo = links + QStringLiteral("/image.png");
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
