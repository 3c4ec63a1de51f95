#pragma once

#include <QString>

namespace dravenholt {

class ApplicationTitle;
class Automation;
class Desktop;
class Dialogs;

// The office check at the end of start-up.
class OfficeCheck final {
public:
    static QString DownloadPage()
    {
        return QStringLiteral("https://www.libreoffice.org/download/index.html");
    }
    static QString MissingOfficeText();
    // What the box says of an office that is there but did not start, for the reason given.
    static QString NotStartedText(const QString& reason);

    // True when the office's service manager can be made. An office that is there but did not
    // start (FailureCode::OfficeNotStarted: too slow, or it ended) is said so in a box, and the
    // answer is true too: the print run starts it again. Otherwise asks whether to open the
    // download page, opens it on Yes, and answers false: the program is to end without showing
    // its window. Shows no error report, whatever fails.
    static bool FindOrOfferDownload(Automation& automation, Dialogs& dialogs, Desktop& desktop,
                                    const ApplicationTitle& title) noexcept;
};

} // namespace dravenholt
