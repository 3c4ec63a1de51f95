#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace dravenholt::testing {

// A file of the integration tests' data with each placeholder replaced, in the order given (a
// placeholder that starts another one comes first). Empty when there is no such file.
QByteArray TestData(const QString& name, const QList<std::pair<QString, QString>>& replacements);

// A flat ODF workbook whose content points at the given base in every way a spreadsheet can:
// a linked image, a linked object, an external cell reference, a web service call, a sheet
// link and an area link. Its own first cell holds the marker; the linked cells hold cached
// values.
QByteArray LinkedWorkbook(const QString& base, const QString& marker);

// A workbook in folder whose linked image is a FIFO nobody writes to, so that loading it blocks
// for good; its path, or empty when it could not be made.
QString StuckWorkbook(const QString& folder);

} // namespace dravenholt::testing
