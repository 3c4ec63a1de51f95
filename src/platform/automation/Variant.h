#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <variant>
#include <vector>

namespace dravenholt {

class AutomationObject;
using ObjectRef = std::shared_ptr<AutomationObject>;

// A late-bound argument or result. The kinds stay apart, so a 16-bit count is never sent as a
// 32-bit one, nor a boolean as a number: the office chooses its conversions by them.
class Variant final {
public:
    enum class Kind { Empty, Int16, Int32, Bool, Text, Object, VariantArray, ObjectArray };

    Variant() = default;
    static Variant FromInt16(qint16 value) { return Variant(value); }
    static Variant FromInt32(qint32 value) { return Variant(value); }
    static Variant FromBool(bool value) { return Variant(value); }
    static Variant FromText(QString value) { return Variant(std::move(value)); }
    static Variant FromObject(ObjectRef value) { return Variant(std::move(value)); }
    static Variant FromVariants(std::vector<Variant> values) { return Variant(std::move(values)); }
    static Variant FromObjects(std::vector<ObjectRef> values) { return Variant(std::move(values)); }

    Kind GetKind() const { return Kind(m_value.index()); }
    bool IsEmpty() const { return GetKind() == Kind::Empty; }

    // Each throws Failure (type mismatch) when the variant holds another kind.
    qint16 ToInt16() const;
    qint32 ToInt32() const;
    bool ToBool() const;
    QString ToText() const;
    ObjectRef ToObject() const;
    const std::vector<Variant>& ToVariants() const;
    const std::vector<ObjectRef>& ToObjects() const;

private:
    using Value = std::variant<std::monostate, qint16, qint32, bool, QString, ObjectRef,
                               std::vector<Variant>, std::vector<ObjectRef>>;
    template <typename T>
    explicit Variant(T value)
        : m_value(std::move(value))
    {
    }
    template <typename T> const T& Get() const;

    Value m_value;
};

} // namespace dravenholt
