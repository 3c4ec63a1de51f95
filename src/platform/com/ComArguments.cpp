/*
 * Builds a DISPPARAMS whose pointers lead into this same object, which must therefore live until
 * the call using it has returned.
 */
#include "ComArguments.h"

#include "ComConversion.h"

namespace dravenholt::com {

ComArguments::ComArguments(const std::vector<Variant>& arguments, bool propertyPut)
    : m_values(arguments.size())
{
    for (VARIANT& value : m_values)
        VariantInit(&value);
    try {
        // Slots fill from the end: of three arguments the first goes to slot 2 and the last to
        // slot 0.
        for (size_t i = 0; i < arguments.size(); ++i)
            ToCom(arguments[i], m_values[m_values.size() - 1 - i]);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the values converted so far are
        // cleared here; slots not reached are still VT_EMPTY.
        for (VARIANT& value : m_values)
            VariantClear(&value);
        throw;
    }
    m_parameters.rgvarg = m_values.data();
    m_parameters.cArgs = UINT(m_values.size());
    if (propertyPut) {
        m_parameters.rgdispidNamedArgs = &m_putId;
        m_parameters.cNamedArgs = 1;
    }
}

ComArguments::~ComArguments()
{
    for (VARIANT& value : m_values)
        VariantClear(&value);
}

} // namespace dravenholt::com
