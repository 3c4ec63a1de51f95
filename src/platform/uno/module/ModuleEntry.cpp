// The one symbol the program looks up when it loads this module.
#include "UnoAutomation.h"

#include "Strings.h"
#include "platform/Failure.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT dravenholt::Automation*
dravenholt_create_uno_automation(const dravenholt::UnoOptions& options, QString& error)
{
    try {
        return new dravenholt::uno::UnoAutomation(options);
    } catch (const dravenholt::Failure& failure) {
        error = failure.description();
    } catch (const com::sun::star::uno::Exception& failure) {
        error = dravenholt::uno::FromUno(failure.Message);
    }
    return nullptr;
}
