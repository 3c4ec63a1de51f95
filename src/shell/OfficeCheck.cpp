#include "OfficeCheck.h"

#include "ApplicationTitle.h"
#include "ErrorReport.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/automation/Automation.h"

namespace dravenholt {

QString OfficeCheck::MissingOfficeText()
{
    return QStringLiteral("Error 214878392") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("OpenOffice is required to run this software. It is not installed on "
                          "this computer.") +
           QStringLiteral("\r\r") + QStringLiteral("Woud you like to open this site now?") +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("(If you think this error is a mistake and you have OpenOffice "
                          "installed, please email a "
                          "screenshot of this error message and a screenshot of the OpenOffice "
                          "'About' window to ") +
           ErrorReport::SupportAddress() + QStringLiteral(")");
}

QString OfficeCheck::NotStartedText(const QString& reason)
{
    return reason + QStringLiteral(".\r\n\r\nThe office is installed, but it could not be started "
                                   "now. Dravenholt starts it again when you print.");
}

bool OfficeCheck::FindOrOfferDownload(Automation& automation, Dialogs& dialogs, Desktop& desktop,
                                      const ApplicationTitle& title) noexcept
{
    try {
        // Only a probe: released at once.
        if (automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager")))
            return true;
    } catch (const Failure& failure) {
        // Not being able to make it is the very thing asked; an office that is there is no
        // reason to offer a download, nor to end.
        if (failure.code() == FailureCode::OfficeNotStarted) {
            dialogs.ShowMessage(NotStartedText(failure.description()), title.Text(),
                                MessageButtons::Ok, MessageIcon::Warning);
            return true;
        }
    } catch (...) {
        // Not being able to make it is the very thing asked.
    }
    try {
        if (dialogs.ShowMessage(MissingOfficeText(), title.Text(), MessageButtons::YesNo,
                                MessageIcon::None) == MessageAnswer::Yes)
            desktop.OpenUrl(DownloadPage());
    } catch (...) {
        // Whatever the answer did, the program ends.
    }
    return false;
}

} // namespace dravenholt
