#pragma once

#include "platform/Printers.h"

namespace dravenholt {

// The CUPS destinations of this user; the user's own default is the one lpoptions -d sets, kept
// in ~/.cups/lpoptions. CUPS_SERVER and HOME are honoured, so tests can run a private cupsd.
class CupsPrinters final : public Printers {
public:
    QStringList InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    QString UserDefaultPrinter() const override;
    void SetDefaultPrinter(const QString& name) override;
    void StoreUserDefault(const QString& name) override;
    QList<PrintJob> JobsAfter(const QString& printer, int jobId) const override;
    QString Refusal(const QString& printer) const override;
};

} // namespace dravenholt
