#include "PrinterList.h"

#include "platform/ComboBox.h"
#include "platform/Failure.h"
#include "platform/Printers.h"
#include "shell/Settings.h"

#include <cmath>
#include <limits>

namespace dravenholt {

qint16 StoredPosition(const QString& value)
{
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        throw Failure(FailureCode::TypeMismatch, QStringLiteral("Type mismatch"));
    // Halves go to the even neighbour, as a conversion to an integer does on Windows.
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        throw Failure(FailureCode::Overflow, QStringLiteral("Overflow"));
    return qint16(rounded);
}

void LoadPrinterList(const Printers& printers, ComboBox& combo, const Settings& settings)
{
    const QString defaultPrinter = printers.DefaultPrinter();
    for (const QString& name : printers.InstalledPrinters())
        combo.AddItem(name);
    const QString stored = settings.ReadSetting(SettingKeys::ChosenPrinter(), QString());
    if (!stored.isEmpty()) {
        if (combo.Count() > 0)
            combo.SetSelectedIndex(StoredPosition(stored));
    } else if (!defaultPrinter.isEmpty()) {
        combo.SetText(defaultPrinter);
    }
}

void RememberChosenPrinter(const ComboBox& combo, Settings& settings)
{
    settings.WriteSetting(SettingKeys::ChosenPrinter(),
                          QString::number(qint16(combo.SelectedIndex())));
}

} // namespace dravenholt
