#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

class ApplicationTitle;
class Dialogs;
class Failure;

// The one way the program tells the user of an unexpected failure.
class ErrorReport final {
public:
    // Set when the program is built (DRAVENHOLT_SUPPORT_ADDRESS in the top CMakeLists.txt).
    static QString SupportAddress() { return QStringLiteral(DRAVENHOLT_SUPPORT_ADDRESS); }

    ErrorReport(Dialogs& dialogs, const ApplicationTitle& title);

    // The error box: "Application Error", OK, warning icon; returns after OK.
    void ReportError(const QString& tag, const Failure& failure, qint32 number);
    // The printer box: the printer-name failure, titled with the application title, no icon.
    void ReportPrinterError(const Failure& failure);

    static QString ErrorText(const QString& tag, const QString& description, qint32 number);
    static QString PrinterErrorText(qint32 code, const QString& description);

private:
    Dialogs& m_dialogs;
    const ApplicationTitle& m_title;
};

} // namespace dravenholt
