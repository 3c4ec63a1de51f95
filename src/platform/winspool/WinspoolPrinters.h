#pragma once

#include "platform/Printers.h"

#include <QMap>

namespace dravenholt {

// The printers of the Windows print spooler, local ones and connections. The user's own default
// is the value "Device" ("name,winspool,port") of the key Windows under
// HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion, which SetDefaultPrinterW
// writes and GetDefaultPrinterW reads.
class WinspoolPrinters final : public Printers {
public:
    WinspoolPrinters() = default;
    ~WinspoolPrinters() override;
    Q_DISABLE_COPY_MOVE(WinspoolPrinters)

    QStringList InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    QString UserDefaultPrinter() const override;
    bool IsPrinterName(const QString& name) const noexcept override;
    void SetDefaultPrinter(const QString& name) override;
    void StoreUserDefault(const QString& name) override;
    QList<PrintJob> JobsAfter(const QString& printer, int jobId) const override;
    QString Refusal(const QString& printer) const override;
    bool Paused(const QString& printer, QString& message) const override;

    // Through the spooler's change notifications on the printer: the spooler deletes a job once
    // it has printed, so only the notifications tell that it did.
    int FollowJobs(const QString& printer) noexcept override;
    QList<PrintJob> FollowedJobs(int following) override;
    void StopFollowing(int following) noexcept override;

    // A job's status bits (JOB_STATUS_*) as the program's state.
    static PrintJob::State JobState(quint32 status);
    // Why a printer in this state (PRINTER_STATUS_* and PRINTER_ATTRIBUTE_* bits) takes no jobs,
    // or empty when it takes them.
    static QString RefusalText(const QString& printer, quint32 status, quint32 attributes);

private:
    struct Following {
        void* printer = nullptr; // the printer's handle
        void* change = nullptr;  // its change notification
        QMap<int, PrintJob> jobs;
        QMap<int, QString> owners; // the user of each job, where told
    };
    // Reads what the spooler collected since the last call; false when it dropped some.
    static bool TakeChanges(Following& following, bool refresh);

    QMap<int, Following> m_followings;
    int m_lastFollowing = 0;
};

} // namespace dravenholt
