#pragma once

#include "platform/automation/Variant.h"

#include <QtGlobal>

#include <oaidl.h>

#include <vector>

namespace dravenholt::com {

// The arguments of one IDispatch call as DISPPARAMS takes them: last to first, owned here and
// cleared when the call is done. A property assignment passes its value as the named argument
// DISPID_PROPERTYPUT.
class ComArguments final {
public:
    // Throws Failure when an argument cannot go to COM (see ToCom).
    ComArguments(const std::vector<Variant>& arguments, bool propertyPut);
    ~ComArguments();
    Q_DISABLE_COPY_MOVE(ComArguments)

    DISPPARAMS* Parameters() { return &m_parameters; }

private:
    std::vector<VARIANT> m_values;
    DISPID m_putId = DISPID_PROPERTYPUT;
    DISPPARAMS m_parameters{};
};

} // namespace dravenholt::com
