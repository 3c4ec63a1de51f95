#pragma once

#include <QtGlobal>

#include <oaidl.h>

namespace dravenholt::com {

// A VARIANT owned here: cleared (strings freed, arrays destroyed, objects released) when it goes.
class ComVariant final {
public:
    ComVariant() { VariantInit(&m_value); }
    ~ComVariant() { VariantClear(&m_value); }
    Q_DISABLE_COPY_MOVE(ComVariant)

    // For a call to fill in; it must still be empty.
    VARIANT* Out() { return &m_value; }
    const VARIANT& Get() const { return m_value; }

private:
    VARIANT m_value;
};

} // namespace dravenholt::com
