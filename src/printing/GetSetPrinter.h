#pragma once

#include <QString>

namespace dravenholt {

class ErrorReport;
class Printers;

// The user's default printer, or empty; a failure shows the printer error report and gives
// the empty name.
QString GetDefaultPrinter(const Printers& printers, ErrorReport& report);
// Makes the named printer the user's default. Silent: an empty or unknown name changes nothing.
void SetDefaultPrinter(Printers& printers, const QString& name);

} // namespace dravenholt
