#pragma once

#include <QString>

namespace dravenholt {

class ComboBox;
class Printers;
class Settings;

// Fills the printer list and chooses the remembered position, or else the default printer.
// No trap of its own: a failure ends it and goes to the caller's.
void LoadPrinterList(const Printers& printers, ComboBox& combo, const Settings& settings);
// Remembers the chosen position.
void RememberChosenPrinter(const ComboBox& combo, Settings& settings);

// The stored position as a 16-bit number; throws Failure as a failed conversion does.
qint16 StoredPosition(const QString& value);

} // namespace dravenholt
