#pragma once

#include "platform/Failure.h"
#include "platform/automation/Automation.h"
#include "platform/automation/AutomationObject.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dravenholt {

// One late-bound call as the program made it: target, member as written, arguments as sent.
struct RecordedCall {
    QString object;
    QString kind; // "call", "get", "set", "create"
    QString member;
    std::vector<Variant> arguments;
};

class RecordingAutomation;

// An office object that records what is asked of it and answers through the automation's hook.
class RecordingObject final : public AutomationObject {
public:
    RecordingObject(RecordingAutomation& owner, QString objectName)
        : m_owner(owner)
        , name(std::move(objectName))
    {
    }

    Variant Call(const QString& member, const std::vector<Variant>& arguments) override;
    Variant Get(const QString& property) override;
    void Set(const QString& property, const Variant& value) override;

    RecordingAutomation& m_owner;
    QString name;
    QMap<QString, Variant> properties; // as set on it
};

class RecordingAutomation final : public Automation {
public:
    // Answers a call: by default each call returns a new object named after the member.
    using Answer = std::function<Variant(const RecordedCall&)>;

    ObjectRef CreateObject(const QString& className) override
    {
        calls.append({QString(), QStringLiteral("create"), className, {}});
        if (refuseCreate)
            throw Failure(FailureCode::CannotCreateObject,
                          QStringLiteral("ActiveX component can't create object"));
        return NewObject(className);
    }
    void BetweenDocuments() noexcept override { ++betweenDocuments; }

    ObjectRef NewObject(const QString& name)
    {
        return std::make_shared<RecordingObject>(*this, name);
    }

    Variant Answer_(const RecordedCall& call)
    {
        calls.append(call);
        if (answer)
            return answer(call);
        return DefaultAnswer(call);
    }

    // Each call returns a new object named after the member. A document takes the printer
    // named to it, unless the office does not know that printer: then it keeps its default.
    Variant DefaultAnswer(const RecordedCall& call)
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

    QList<RecordedCall> calls;
    int betweenDocuments = 0;
    Answer answer;
    bool refuseCreate = false;
    QStringList unknownPrinters; // printers the office does not know
    QString documentPrinter;     // the printer the last document was set to
};

inline Variant RecordingObject::Call(const QString& member, const std::vector<Variant>& arguments)
{
    return m_owner.Answer_({name, QStringLiteral("call"), member, arguments});
}

inline Variant RecordingObject::Get(const QString& property)
{
    if (properties.contains(property))
        return properties.value(property);
    return m_owner.Answer_({name, QStringLiteral("get"), property, {}});
}

inline void RecordingObject::Set(const QString& property, const Variant& value)
{
    properties[property] = value;
    m_owner.Answer_({name, QStringLiteral("set"), property, {value}});
}

} // namespace dravenholt
