#include "DefaultPrinterSwitcher.h"

#include "UserDefaultPrinter.h"
#include "platform/Failure.h"
#include "platform/Printers.h"

namespace dravenholt {

DefaultPrinterSwitcher::DefaultPrinterSwitcher(Printers& printers, DefaultPrinterJournal& journal)
    : m_printers(printers)
    , m_journal(journal)
{
}

void DefaultPrinterSwitcher::RepairAfterEndedCopies() noexcept
{
    try {
        // A switch of this copy's that could not be undone when its run ended.
        if (m_switched) {
            Undo(*m_switched);
            m_journal.Remove();
            m_switched.reset();
        }
        for (const auto& leftover : m_journal.LeftByEndedCopies()) {
            Undo(leftover.change);
            m_journal.Forget(leftover.key);
        }
    } catch (...) {
        // The print system or the journal cannot be reached now: try again next time.
    }
}

std::optional<QString> DefaultPrinterSwitcher::ReadDefault(ErrorReport& report)
{
    std::optional<QString> current = ReadUserDefault(m_printers, report);
    if (!current)
        return current;
    if (m_switched && m_switched->chosen == *current)
        return m_switched->previous;
    try {
        for (const DefaultPrinterSwitch& other : m_journal.OfRunningCopies()) {
            if (other.chosen == *current)
                return other.previous;
        }
    } catch (...) {
        // Without the other copies' records the default as it stands is all there is.
    }
    return current;
}

void DefaultPrinterSwitcher::SwitchTo(const std::optional<QString>& previous, const QString& chosen)
{
    // Without the previous default the switch could never be undone.
    if (!previous)
        return;
    const DefaultPrinterSwitch change{*previous, chosen};
    try {
        m_journal.Record(change);
    } catch (...) {
        // A switch that is not journalled could not be undone after a killed run: the default
        // stays as it is. The files go to the chosen printer all the same, by name.
        return;
    }
    m_switched = change;
    MakeUserDefault(m_printers, chosen);
}

void DefaultPrinterSwitcher::SwitchBack() noexcept
{
    if (!m_switched)
        return;
    try {
        Undo(*m_switched);
        m_journal.Remove();
        m_switched.reset();
    } catch (...) {
        // Stays journalled and noted: the next run, or the next start, puts it back.
    }
}

void DefaultPrinterSwitcher::Undo(const DefaultPrinterSwitch& change)
{
    // Someone chose another default since: theirs stays.
    if (m_printers.UserDefaultPrinter() != change.chosen)
        return;
    m_printers.StoreUserDefault(Restorable(change.previous) ? change.previous : QString());
}

bool DefaultPrinterSwitcher::Restorable(const QString& name) const
{
    // A record is a file anyone could have written: only the name of a printer, by the print
    // system's rules, goes back into the user's printer settings, never what would carry
    // options with it. The print system says which printers there are; a printer removed since
    // counts as none, as the print system reads it anyway. While it is away, a well-formed
    // name goes back.
    if (name.isEmpty())
        return true;
    if (!m_printers.IsPrinterName(name))
        return false;
    try {
        return m_printers.InstalledPrinters().contains(name);
    } catch (const Failure&) {
        return true;
    }
}

} // namespace dravenholt
