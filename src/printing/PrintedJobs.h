#pragma once

#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "platform/PrintJob.h"

#include <QList>
#include <QString>

namespace dravenholt {

class Printers;

// Tells whether each file of a run reached the printer, from the jobs the print system holds:
// the office's print request itself answers nothing.
class PrintedJobs final {
public:
    // form: how the paths of the files are written, whose names the jobs carry.
    PrintedJobs(Printers& printers, PathForm form);
    ~PrintedJobs();
    Q_DISABLE_COPY_MOVE(PrintedJobs)

    // Where the run starts: the printer, and this user's last job on it so far; from here on
    // the printer's new jobs are followed, so they are known whatever job history the print
    // system keeps. Throws Failure when the print system cannot say, unless it tells that it
    // cannot list the printer's jobs (PrintServiceUnavailable) while it knows the printer: the
    // files are printed then, and each is confirmed as one that may not have printed.
    void Begin(const QString& printer);
    // After a file was printed and closed: a new job for it must be on the printer and must not
    // have been cancelled or aborted. Throws the failure that tells the user which file did not
    // print and why, or that it may not have printed when the print system cannot be asked;
    // with cause given, cause is the reason where no job came or the print system cannot tell
    // (a job it cancelled, or a printer that refuses jobs, is the reason still). The file's job
    // as the print system had it then.
    PrintJob Confirm(const QString& path, const QString& cause = {});

    // The failure for a file that did not reach the printer.
    static Failure NotPrinted(const QString& path, const QString& reason);
    // The failure for a file whose fate the print system could not tell.
    static Failure MayNotBePrinted(const QString& path, const QString& reason);

private:
    QList<PrintJob> NewJobs() const;

    Printers& m_printers;
    PathForm m_form;
    QString m_printer;
    int m_lastJob = 0;
    int m_following = 0;
    QString m_unlisted; // why the printer's jobs could not be listed when the run began
};

} // namespace dravenholt
