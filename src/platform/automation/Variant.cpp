/*
 * Reads a Variant by asking for exactly one held type and throws on another, converting nothing:
 * ToInt32 on an Int16 of 5 fails.
 */
#include "Variant.h"

#include "platform/Failure.h"

namespace dravenholt {

template <typename T> const T& Variant::Get() const
{
    if (const T* value = std::get_if<T>(&m_value))
        return *value;
    throw Failure(FailureCode::TypeMismatch, QStringLiteral("Type mismatch"));
}

qint16 Variant::ToInt16() const
{
    return Get<qint16>();
}

qint32 Variant::ToInt32() const
{
    return Get<qint32>();
}

bool Variant::ToBool() const
{
    return Get<bool>();
}

QString Variant::ToText() const
{
    return Get<QString>();
}

ObjectRef Variant::ToObject() const
{
    // Empty reads as no object rather than as a mismatch, so null comes back both for it and for a
    // null ObjectRef.
    if (IsEmpty())
        return nullptr;
    return Get<ObjectRef>();
}

// The reference points into this variant and must not outlive it.
const std::vector<Variant>& Variant::ToVariants() const
{
    return Get<std::vector<Variant>>();
}

const std::vector<ObjectRef>& Variant::ToObjects() const
{
    return Get<std::vector<ObjectRef>>();
}

} // namespace dravenholt
