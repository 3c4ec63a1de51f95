#pragma once

#include "platform/Printers.h"

#include <QMap>

namespace dravenholt {

// The CUPS destinations of this user; the user's own default is the one lpoptions -d sets, kept
// in ~/.cups/lpoptions. CUPS_SERVER and HOME are honoured, so tests can run a private cupsd.
class CupsPrinters final : public Printers {
public:
    QStringList InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    QString UserDefaultPrinter() const override;
    bool IsPrinterName(const QString& name) const noexcept override;
    void SetDefaultPrinter(const QString& name) override;
    void StoreUserDefault(const QString& name) override;
    QList<PrintJob> JobsAfter(const QString& printer, int jobId) const override;
    QString Refusal(const QString& printer) const override;
    bool Paused(const QString& printer, QString& message) const override;

    // Through a CUPS subscription on the printer, read with Get-Notifications (ippget), so the
    // jobs are known though CUPS keeps no history of finished ones.
    int FollowJobs(const QString& printer) noexcept override;
    QList<PrintJob> FollowedJobs(int following) override;
    void StopFollowing(int following) noexcept override;

private:
    struct Following {
        QString printer;
        int lastEvent = 0; // the sequence number of the last event read
        QMap<int, PrintJob> jobs;
    };
    QMap<int, Following> m_followings;
};

} // namespace dravenholt
