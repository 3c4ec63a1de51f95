#pragma once

#include "platform/Printers.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace dravenholt {

// Printers in memory; every change of the default is logged, and the jobs of each printer are
// what the test puts there (AddJob, as the office's print of a document would).
class FakePrinters final : public Printers {
public:
    QStringList InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    QString UserDefaultPrinter() const override;
    // By namesWithBlanks: as the Windows spooler names printers, or else as CUPS does.
    bool IsPrinterName(const QString& name) const noexcept override;
    void SetDefaultPrinter(const QString& name) override;
    void StoreUserDefault(const QString& name) override;
    QList<PrintJob> JobsAfter(const QString& printer, int jobId) const override;
    int FollowJobs(const QString& printer) noexcept override;
    QList<PrintJob> FollowedJobs(int following) override;
    void StopFollowing(int following) noexcept override { followings.remove(following); }
    QString Refusal(const QString& printer) const override;
    bool Paused(const QString& printer, QString& message) const override;

    // A job as the office makes it for a printed document, on the printer it prints on.
    void AddJob(const QString& printer, const QString& name,
                PrintJob::State state = PrintJob::State::Completed);

    QStringList installed;
    QString defaultPrinter;     // the one the user stored
    QString environmentDefault; // what PRINTER or LPDEST name
    QStringList defaultChanges; // each default stored; empty for "none"
    QMap<QString, QList<PrintJob>> jobs;
    QMap<QString, QString> refusing; // printers that take no jobs, and why
    QMap<QString, QString> paused;   // printers that were paused, and what is said of them
    int lastJobId = 0;
    mutable int jobQueries = 0;
    std::function<void(const QString&)> onSetDefault;
    bool unreachable = false;
    bool jobsUnlisted = false; // lists printers, but never their jobs
    bool keepsHistory = true;  // finished jobs stay listed
    bool canFollow = true;
    QMap<int, std::pair<QString, int>> followings; // printer, last job id when it began
    int lastFollowing = 0;
    bool defaultUnreadable = false;
    // The Windows spooler's rules (names, a stored default it does not have), or else CUPS's.
    bool namesWithBlanks = false;
};

} // namespace dravenholt
