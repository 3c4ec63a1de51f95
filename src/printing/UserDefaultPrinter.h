#pragma once

#include <QString>

#include <optional>

namespace dravenholt {

class ErrorReport;
class Printers;

// The default printer the user stored as their own: empty when they have none, nothing after a
// failure, which shows the printer error report.
std::optional<QString> ReadUserDefault(const Printers& printers, ErrorReport& report);
// Makes the named printer the user's default. Silent: an empty or unknown name changes nothing.
void MakeUserDefault(Printers& printers, const QString& name);

} // namespace dravenholt
