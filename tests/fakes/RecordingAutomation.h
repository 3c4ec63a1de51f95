#pragma once

#include "platform/Failure.h"
#include "platform/automation/Automation.h"
#include "platform/automation/AutomationObject.h"

#include <QList>
#include <QString>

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

    ObjectRef NewObject(const QString& name)
    {
        return std::make_shared<RecordingObject>(*this, name);
    }

    Variant Answer_(const RecordedCall& call)
    {
        calls.append(call);
        if (answer)
            return answer(call);
        if (call.kind == QStringLiteral("call"))
            return Variant::FromObject(NewObject(call.member));
        return {};
    }

    QList<RecordedCall> calls;
    Answer answer;
    bool refuseCreate = false;
};

inline Variant RecordingObject::Call(const QString& member, const std::vector<Variant>& arguments)
{
    return m_owner.Answer_({name, QStringLiteral("call"), member, arguments});
}

inline Variant RecordingObject::Get(const QString& property)
{
    return m_owner.Answer_({name, QStringLiteral("get"), property, {}});
}

inline void RecordingObject::Set(const QString& property, const Variant& value)
{
    m_owner.Answer_({name, QStringLiteral("set"), property, {value}});
}

} // namespace dravenholt
