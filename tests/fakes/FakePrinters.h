#pragma once

#include "platform/Failure.h"
#include "platform/Printers.h"

#include <QStringList>

namespace dravenholt {

// Printers in memory; every change of the default is logged.
class FakePrinters final : public Printers {
public:
    QStringList InstalledPrinters() const override
    {
        if (unreachable)
            throw Failure(1282, QStringLiteral("Service Unavailable"));
        return installed;
    }
    QString DefaultPrinter() const override
    {
        if (unreachable || defaultUnreadable)
            throw Failure(-2147467259, QStringLiteral("The default printer cannot be read"));
        return defaultPrinter;
    }
    void SetDefaultPrinter(const QString& name) override
    {
        if (unreachable || !installed.contains(name))
            throw Failure(1801, QStringLiteral("The printer name is invalid."));
        defaultPrinter = name;
        defaultChanges << name;
    }

    QStringList installed;
    QString defaultPrinter;
    QStringList defaultChanges;
    bool unreachable = false;
    bool defaultUnreadable = false;
};

} // namespace dravenholt
