#pragma once

#include "platform/DefaultPrinterJournal.h"

#include <QString>

#include <optional>

namespace dravenholt {

class ErrorReport;
class Printers;

// Makes the chosen printer the user's default for the length of a run and puts the user's own
// default back afterwards: the one they stored, or none when they stored none. The switch is
// journalled before it is made, so a killed run is undone at the next start, and a run puts the
// old default back only while the default is still the one it set.
class DefaultPrinterSwitcher final {
public:
    DefaultPrinterSwitcher(Printers& printers, DefaultPrinterJournal& journal);

    // Undoes what copies that ended without cleaning up left switched, and a switch of this
    // copy's that could not be undone when its run ended. Silent: what cannot be undone now
    // stays journalled for the next time.
    void RepairAfterEndedCopies() noexcept;

    // The user's own default before this run. Another copy that is printing now has switched it
    // already: its record tells what the user's default was. Nothing when it cannot be read
    // (the printer error report says so).
    std::optional<QString> ReadDefault(ErrorReport& report);
    // Makes the chosen printer the default, after journalling the switch. Silent, as making a
    // printer the default always is; without a known previous default nothing is switched.
    void SwitchTo(const std::optional<QString>& previous, const QString& chosen);
    // Puts the previous default back while the chosen one is still the default. Silent.
    void SwitchBack() noexcept;

private:
    void Undo(const DefaultPrinterSwitch& change);
    // Whether a previous default from a record may go back into the user's settings.
    bool Restorable(const QString& name) const;

    Printers& m_printers;
    DefaultPrinterJournal& m_journal;
    std::optional<DefaultPrinterSwitch> m_switched;
};

} // namespace dravenholt
