#pragma once

#include "platform/automation/AutomationObject.h"
#include "platform/automation/Variant.h"

#include <QMap>
#include <QString>

#include <vector>

namespace dravenholt {

class RecordingAutomation;

// An office object that records what is asked of it and answers through the automation's hook.
// A property set on it is answered from then on without a call.
class RecordingObject final : public AutomationObject {
public:
    RecordingObject(RecordingAutomation& owner, QString objectName);

    Variant Call(const QString& member, const std::vector<Variant>& arguments) override;
    Variant Get(const QString& property) override;
    void Set(const QString& property, const Variant& value) override;

    QString name;
    QMap<QString, Variant> properties; // as set on it

private:
    RecordingAutomation& m_owner;
};

} // namespace dravenholt
