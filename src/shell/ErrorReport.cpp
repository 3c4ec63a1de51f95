#include "ErrorReport.h"

#include "ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"

namespace dravenholt {

ErrorReport::ErrorReport(Dialogs& dialogs, const ApplicationTitle& title)
    : m_dialogs(dialogs)
    , m_title(title)
{
}

QString ErrorReport::ErrorText(const QString& tag, const QString& description, qint32 number)
{
    return description + QStringLiteral("\r\n") + tag + QStringLiteral("at line ") +
           QString::number(number) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") + SupportAddress();
}

QString ErrorReport::PrinterErrorText(qint32 code, const QString& description)
{
    return QStringLiteral("Error No: ") + QString::number(code) + QStringLiteral("\r\n") +
           description + QStringLiteral("\r\n") + QStringLiteral("Has occured in ") +
           QStringLiteral("modPrinters.GetDefaultPrinter") + QStringLiteral("\r\n") +
           QStringLiteral("Please contact Technical Support");
}

void ErrorReport::ReportError(const QString& tag, const Failure& failure, qint32 number)
{
    m_dialogs.ShowMessage(ErrorText(tag, failure.description(), number),
                          QStringLiteral("Application Error"), MessageButtons::Ok,
                          MessageIcon::Warning);
}

void ErrorReport::ReportPrinterError(const Failure& failure)
{
    m_dialogs.ShowMessage(PrinterErrorText(failure.code(), failure.description()), m_title.Text(),
                          MessageButtons::Ok, MessageIcon::None);
}

} // namespace dravenholt
