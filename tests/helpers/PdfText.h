#pragma once

#include <QString>

namespace dravenholt::testing {

// The text of a PDF file, as pdftotext reads it; empty when it cannot be read.
QString PdfText(const QString& file);

} // namespace dravenholt::testing
