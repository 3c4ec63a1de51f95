#pragma once

#include "PrintJob.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace dravenholt {

// The installed printers, the user's default printer and the jobs that reached a printer.
class Printers {
public:
    Printers() = default;
    virtual ~Printers() = default;
    Q_DISABLE_COPY_MOVE(Printers)

    // In the order the print system lists them. Throws Failure when it cannot be asked.
    virtual QStringList InstalledPrinters() const = 0;
    // The printer a print without a named printer goes to, as the print system picks it (the
    // user's environment included). Empty when there is none. Throws Failure when it cannot be
    // read.
    virtual QString DefaultPrinter() const = 0;
    // The default the user stored as their own (what SetDefaultPrinter writes), without what the
    // environment or the print server add. Empty when the user stored none. Throws Failure when
    // it cannot be read.
    virtual QString UserDefaultPrinter() const = 0;
    // Whether the text is a printer's name by the print system's own rules, installed or not:
    // a name that goes back into the user's settings must be one and carry nothing else (CUPS:
    // no blanks, which would carry options; Windows: blanks, and a connection's
    // \\server\printer, are names like any other).
    virtual bool IsPrinterName(const QString& name) const noexcept = 0;
    // Throws Failure when the name is no installed printer or the choice cannot be stored.
    virtual void SetDefaultPrinter(const QString& name) = 0;
    // Stores the user's own default exactly as given, empty for none (the print system then
    // picks one as before), without asking the print system: what the user had can be put
    // back while it is away. Throws Failure when it cannot be stored.
    virtual void StoreUserDefault(const QString& name) = 0;

    // This user's jobs on the printer whose id is above the given one, any state, oldest first.
    // Throws Failure with the print system's reason when it cannot say: the code
    // PrintServiceUnavailable (1282) when the print system is not reachable, or answers the
    // question with no reason (whatever it holds may still print); another code when it knows
    // better (no such printer).
    virtual QList<PrintJob> JobsAfter(const QString& printer, int jobId) const = 0;
    // Why the printer takes no jobs now, or empty when it takes them. Throws Failure when the
    // print system cannot be asked.
    virtual QString Refusal(const QString& printer) const = 0;
    // Whether the printer was paused, so that the jobs it holds wait until someone resumes it,
    // and what the print system says of it then (empty when it says nothing). Throws Failure
    // when the print system cannot be asked.
    virtual bool Paused(const QString& printer, QString& message) const = 0;

    // Starts following the jobs made on the printer from now on, so that they stay known
    // whatever job history the print system keeps. A number naming the following, or 0 when
    // the print system cannot follow them (JobsAfter alone tells then). Never throws.
    virtual int FollowJobs(const QString& printer) noexcept = 0;
    // Every job the following has seen since it began, with the state last told, oldest first.
    // Throws Failure with the print system's reason when it cannot be asked.
    virtual QList<PrintJob> FollowedJobs(int following) = 0;
    // Ends a following; nothing when it is gone already. Never throws.
    virtual void StopFollowing(int following) noexcept = 0;
};

} // namespace dravenholt
