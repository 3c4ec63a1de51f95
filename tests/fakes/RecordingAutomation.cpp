#include "RecordingAutomation.h"

#include "RecordingObject.h"
#include "platform/Failure.h"

#include <memory>

namespace dravenholt {

ObjectRef RecordingAutomation::CreateObject(const QString& className)
{
    calls.append({QString(), QStringLiteral("create"), className, {}});
    if (refuseCreate)
        throw createRefusal;
    return NewObject(className);
}

ObjectRef RecordingAutomation::NewObject(const QString& name)
{
    return std::make_shared<RecordingObject>(*this, name);
}

Variant RecordingAutomation::Reply(const RecordedCall& call)
{
    calls.append(call);
    if (answer)
        return answer(call);
    return DefaultAnswer(call);
}

Variant RecordingAutomation::DefaultAnswer(const RecordedCall& call)
{
    if (call.member == QStringLiteral("setPrinter")) {
        const auto& settings = call.arguments.at(0).ToObjects();
        const auto* name = dynamic_cast<const RecordingObject*>(settings.at(0).get());
        const QString printer =
            name ? name->properties.value(QStringLiteral("Value")).ToText() : QString();
        documentPrinter =
            unknownPrinters.contains(printer) ? QStringLiteral("Office default") : printer;
        return {};
    }
    if (call.member == QStringLiteral("getPrinter")) {
        auto name = std::make_shared<RecordingObject>(*this, QStringLiteral("PropertyValue"));
        name->properties[QStringLiteral("Name")] = Variant::FromText(QStringLiteral("Name"));
        name->properties[QStringLiteral("Value")] = Variant::FromText(documentPrinter);
        return Variant::FromVariants({Variant::FromObject(name)});
    }
    if (call.kind == QStringLiteral("call"))
        return Variant::FromObject(NewObject(call.member));
    return {};
}

} // namespace dravenholt
