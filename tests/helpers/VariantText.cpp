/*
 * Turns a value into one line of text by its kind, so that tests can compare whole argument lists
 * as strings. Arrays go through their elements: an array of values calls DescribeVariant again, an
 * array of objects uses the local describeObject.
 */
#include "VariantText.h"

#include <QStringList>

namespace dravenholt::testing {

QString DescribeVariant(const Variant& value,
                        const std::function<QString(const ObjectRef&)>& objectName)
{
    const auto describeObject = [&](const ObjectRef& object) {
        // Checked first, so objectName is not called with a null reference.
        if (!object)
            return QStringLiteral("nothing");
        return objectName ? QStringLiteral("object(%1)").arg(objectName(object))
                          : QStringLiteral("object");
    };
    switch (value.GetKind()) {
    case Variant::Kind::Empty:
        return QStringLiteral("empty");
    case Variant::Kind::Int16:
        return QStringLiteral("i16:%1").arg(value.ToInt16());
    case Variant::Kind::Int32:
        return QStringLiteral("i32:%1").arg(value.ToInt32());
    case Variant::Kind::Bool:
        return value.ToBool() ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
    case Variant::Kind::Text:
        return QStringLiteral("text:\"%1\"").arg(value.ToText());
    case Variant::Kind::Object:
        return describeObject(value.ToObject());
    case Variant::Kind::VariantArray: {
        QStringList described;
        // Nesting shows as nested brackets: an array of the 32-bit 1 and an array holding true
        // gives [i32:1, [bool:true]].
        for (const Variant& element : value.ToVariants())
            described << DescribeVariant(element, objectName);
        return QLatin1Char('[') + described.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Variant::Kind::ObjectArray: {
        QStringList described;
        for (const ObjectRef& element : value.ToObjects())
            described << describeObject(element);
        return QStringLiteral("objects[") + described.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    }
    // Reached only by a kind that has no case above.
    return {};
}

} // namespace dravenholt::testing
