#pragma once

#include "UnoOptions.h"
#include "platform/automation/Automation.h"

#include <QString>

namespace dravenholt {

// What the program and its office module share across the module boundary: the entry points
// below, UnoOptions, and the Automation interfaces with the types they pass. Raise the number
// whenever any of them changes: a module from another build (an older installation left in
// place, say) is then refused by name instead of being called with the wrong layout.
inline constexpr int UnoModuleInterfaceVersion = 3;

// int dravenholt_uno_module_version(): the interface version the module was built with.
inline constexpr const char* UnoModuleVersionEntry = "dravenholt_uno_module_version";
using UnoModuleVersionFunction = int (*)();

// Makes the module's Automation, or nothing with the reason in error.
inline constexpr const char* UnoModuleFactoryEntry = "dravenholt_create_uno_automation";
using UnoModuleFactory = Automation* (*)(const UnoOptions&, QString& error);

// Ends the office of an Automation the factory made, at once, from any thread: a call that
// waits on it then fails.
inline constexpr const char* UnoModuleEndOfficeEntry = "dravenholt_end_uno_office";
using UnoModuleEndOffice = void (*)(Automation*) noexcept;

} // namespace dravenholt
