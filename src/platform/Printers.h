#pragma once

#include <QString>
#include <QStringList>

namespace dravenholt {

// The installed printers and the user's default printer.
class Printers {
public:
    virtual ~Printers() = default;

    // In the order the print system lists them. Throws Failure when it cannot be asked.
    virtual QStringList InstalledPrinters() const = 0;
    // Empty when the user has no default printer. Throws Failure when it cannot be read.
    virtual QString DefaultPrinter() const = 0;
    // Throws Failure when the name is no installed printer or the choice cannot be stored.
    virtual void SetDefaultPrinter(const QString& name) = 0;
};

} // namespace dravenholt
