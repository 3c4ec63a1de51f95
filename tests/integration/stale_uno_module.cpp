// Stands in for an office module from another build of the program: it exports the factory
// (which must never be called, as its layout may differ) and, unless built without one, a
// version other than the program's.
#include <QtGlobal>

#include <cstdlib>

#ifdef STALE_MODULE_VERSION
extern "C" Q_DECL_EXPORT int dravenholt_uno_module_version()
{
    return STALE_MODULE_VERSION;
}
#endif

extern "C" Q_DECL_EXPORT void* dravenholt_create_uno_automation(const void*, void*)
{
    std::abort();
}
