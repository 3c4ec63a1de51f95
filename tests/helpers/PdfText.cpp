/*
 * Runs pdftotext with "-" as its output file, so that the text comes back on standard output as
 * UTF-8.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStringList>

namespace dravenholt::testing {

QString PdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace dravenholt::testing
