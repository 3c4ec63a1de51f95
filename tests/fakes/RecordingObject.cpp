#include "RecordingObject.h"

#include "RecordingAutomation.h"

#include <utility>

namespace dravenholt {

RecordingObject::RecordingObject(RecordingAutomation& owner, QString objectName)
    : name(std::move(objectName))
    , m_owner(owner)
{
}

Variant RecordingObject::Call(const QString& member, const std::vector<Variant>& arguments)
{
    return m_owner.Reply({name, QStringLiteral("call"), member, arguments});
}

Variant RecordingObject::Get(const QString& property)
{
    if (properties.contains(property))
        return properties.value(property);
    return m_owner.Reply({name, QStringLiteral("get"), property, {}});
}

void RecordingObject::Set(const QString& property, const Variant& value)
{
    properties[property] = value;
    m_owner.Reply({name, QStringLiteral("set"), property, {value}});
}

} // namespace dravenholt
