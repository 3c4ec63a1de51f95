// The symbols the program looks up when it loads this module (see ModuleInterface.h).
#include "UnoAutomation.h"

#include "Strings.h"
#include "platform/Failure.h"
#include "platform/uno/ModuleInterface.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT int dravenholt_uno_module_version()
{
    // The constant is compiled into the module, so an older module reports its older number and
    // Load can compare the two.
    return dravenholt::UnoModuleInterfaceVersion;
}

extern "C" Q_DECL_EXPORT dravenholt::Automation*
dravenholt_create_uno_automation(const dravenholt::UnoOptions& options, QString& error)
{
    try {
        return new dravenholt::uno::UnoAutomation(options);
    } catch (const dravenholt::Failure& failure) {
        // Failures cross the boundary as text with a null result, which Load reports in
        // CreateObject's failure.
        error = failure.description();
    } catch (const com::sun::star::uno::Exception& failure) {
        error = dravenholt::uno::FromUno(failure.Message);
    }
    return nullptr;
}

extern "C" Q_DECL_EXPORT void dravenholt_end_uno_office(dravenholt::Automation* automation) noexcept
{
    // The cast is unchecked, so the pointer must be one the factory returned and not yet deleted.
    static_cast<dravenholt::uno::UnoAutomation*>(automation)->EndOffice();
}

// The program calls them through these types.
static_assert(
    std::is_same_v<decltype(&dravenholt_uno_module_version), dravenholt::UnoModuleVersionFunction>);
static_assert(
    std::is_same_v<decltype(&dravenholt_create_uno_automation), dravenholt::UnoModuleFactory>);
// Load casts untyped symbols to these types, so only these checks catch a changed signature at
// build time; since C++17 that includes noexcept.
static_assert(std::is_same_v<decltype(&dravenholt_end_uno_office), dravenholt::UnoModuleEndOffice>);
