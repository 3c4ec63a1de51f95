#pragma once

#include "platform/Failure.h"
#include "platform/Printers.h"

#include <QString>

#include <memory>

namespace dravenholt::testing {

// The printers under test and the print system behind them, worked as its users and its
// administrator work it: three queues, Alpha, Beta and Gamma, that take jobs and that jobs are
// printed on, and that can be made to refuse jobs, paused, or lose their print service. Each
// system has one (the CUPS adapter before a private cupsd, the spooler's under wine before
// one, the fake in memory); the contract test links one.
class PrintSystem {
public:
    PrintSystem() = default;
    virtual ~PrintSystem() = default;
    Q_DISABLE_COPY_MOVE(PrintSystem)

    virtual Printers& printers() = 0;

    // Empty when the queues are there and take jobs, none of them the user's default;
    // otherwise why not.
    virtual QString Start() = 0;
    // A job of that title made on the queue as a program prints; empty when it was handed over.
    virtual QString Print(const QString& queue, const QString& title) = 0;
    // Whether the job of that title reached the queue's printer within the time.
    virtual bool Printed(const QString& queue, const QString& title, int timeoutMs) const = 0;
    // The queue refuses jobs, for the reason RefusedBecause gives; empty when done.
    virtual QString Refuse(const QString& queue) = 0;
    // The queue was paused, with the message PausedBecause gives; empty when done.
    virtual QString Pause(const QString& queue) = 0;
    // The queue takes and prints jobs again; empty when done.
    virtual QString Resume(const QString& queue) = 0;
    // The print service goes away for good; empty when it did.
    virtual QString StopService() = 0;

    // What the system says where the port leaves the words to it.
    virtual QString RefusedBecause() const = 0;
    virtual QString PausedBecause() const = 0;
    // What SetDefaultPrinter of a name the system does not have throws ("%1" the name).
    virtual Failure NoSuchPrinterToUse(const QString& name) const = 0;
    // What asking about a printer the system does not have throws (Refusal, JobsAfter).
    virtual Failure NoSuchPrinterToAsk(const QString& name) const = 0;
    // How the description of the failure starts when the print service cannot be reached.
    virtual QString UnreachableText() const = 0;
    // Empty where the system lists and follows a printer's jobs; otherwise the failure JobsAfter
    // gives on that printer, always PrintServiceUnavailable: it cannot say which jobs it has.
    virtual QString UnlistedJobsText(const QString& printer) const = 0;
};

std::unique_ptr<PrintSystem> MakePrintSystem();

} // namespace dravenholt::testing
