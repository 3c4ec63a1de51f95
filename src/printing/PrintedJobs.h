#pragma once

#include "platform/Failure.h"

#include <QString>

namespace dravenholt {

class Printers;

// Tells whether each file of a run reached the printer, from the jobs the print system holds:
// the office's print request itself answers nothing.
class PrintedJobs final {
public:
    explicit PrintedJobs(const Printers& printers);

    // Where the run starts: the printer, and this user's last job on it so far. Throws Failure
    // when the print system cannot say.
    void Begin(const QString& printer);
    // After a file was printed and closed: a new job of this user for it must be on the printer
    // and must not have been cancelled or aborted. Throws the failure that tells the user which
    // file did not print and why.
    void Confirm(const QString& path);

    // The failure for a file that did not reach the printer.
    static Failure NotPrinted(const QString& path, const QString& reason);

private:
    const Printers& m_printers;
    QString m_printer;
    int m_lastJob = 0;
};

} // namespace dravenholt
