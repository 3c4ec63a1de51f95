#pragma once

#include "RecordedCall.h"
#include "platform/Failure.h"
#include "platform/automation/Automation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dravenholt {

// The office as a recorder: every object it makes is a RecordingObject, and every call, get
// and set on one is recorded here, in order, and answered by the hook.
class RecordingAutomation final : public Automation {
public:
    // Answers a call: by default each call returns a new object named after the member.
    using Answer = std::function<Variant(const RecordedCall&)>;

    ObjectRef CreateObject(const QString& className) override;
    void BetweenDocuments() noexcept override { ++betweenDocuments; }

    ObjectRef NewObject(const QString& name);
    // Records the call made on one of its objects, and answers it.
    Variant Reply(const RecordedCall& call);
    // Each call returns a new object named after the member. A document takes the printer
    // named to it, unless the office does not know that printer: then it keeps its default.
    Variant DefaultAnswer(const RecordedCall& call);

    QList<RecordedCall> calls;
    int betweenDocuments = 0;
    Answer answer;
    bool refuseCreate = false;
    Failure createRefusal{FailureCode::CannotCreateObject,
                          QStringLiteral("ActiveX component can't create object")};
    QStringList unknownPrinters; // printers the office does not know
    QString documentPrinter;     // the printer the last document was set to
};

} // namespace dravenholt
