#include "UserDefaultPrinter.h"

#include "platform/Failure.h"
#include "platform/Printers.h"
#include "shell/ErrorReport.h"

namespace dravenholt {

std::optional<QString> ReadUserDefault(const Printers& printers, ErrorReport& report)
{
    try {
        return printers.UserDefaultPrinter();
    } catch (const Failure& failure) {
        report.ReportPrinterError(failure);
    }
    return std::nullopt;
}

void MakeUserDefault(Printers& printers, const QString& name)
{
    try {
        printers.SetDefaultPrinter(name);
    } catch (...) {
        // Whatever went wrong, the printer that is the default stays so.
    }
}

} // namespace dravenholt
