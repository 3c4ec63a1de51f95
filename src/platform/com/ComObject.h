#pragma once

#include "platform/automation/AutomationObject.h"

#include <QHash>

#include <oaidl.h>

#include <memory>

namespace dravenholt::com {

class ComSession;

// An office object reached through IDispatch, late-bound: each member name is looked up with
// GetIDsOfNames (the office matches names without regard to case) and reached with Invoke. Used
// on the office thread only; it may be let go of on any thread.
class ComObject final : public AutomationObject {
public:
    // Takes a reference of its own to dispatch.
    ComObject(IDispatch* dispatch, std::shared_ptr<ComSession> session);
    ~ComObject() override;
    Q_DISABLE_COPY_MOVE(ComObject)

    // The interface for an argument of a call; throws Failure once the session has ended.
    IDispatch* Dispatch() const;

    Variant Call(const QString& member, const std::vector<Variant>& arguments) override;
    Variant Get(const QString& property) override;
    void Set(const QString& property, const Variant& value) override;

private:
    DISPID Id(const QString& member);
    Variant Invoke(const QString& member, WORD flags, const std::vector<Variant>& arguments);

    IDispatch* m_dispatch;
    std::shared_ptr<ComSession> m_session;
    QHash<QString, DISPID> m_ids;
};

} // namespace dravenholt::com
