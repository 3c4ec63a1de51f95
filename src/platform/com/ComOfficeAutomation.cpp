#include "ComOfficeAutomation.h"

#include "ComAutomation.h"
#include "platform/automation/ThreadedObject.h"

namespace dravenholt {

using com::ComAutomation;

ComOfficeAutomation::ComOfficeAutomation(int deadlineMs, std::function<bool()> ending,
                                         EventPump* window)
    : m_thread(
          deadlineMs, [this] { EndOffice(); }, std::move(ending), window)
{
}

ComOfficeAutomation::~ComOfficeAutomation()
{
    // COM ends on the thread it started on, with the objects of its apartment released there.
    m_thread.RunToEnd([this] {
        m_made = nullptr;
        m_automation.reset();
    });
}

void ComOfficeAutomation::EndOffice() noexcept
{
    if (ComAutomation* made = m_made.load())
        made->EndOffice();
}

ObjectRef ComOfficeAutomation::CreateObject(const QString& className)
{
    const Variant made = m_thread.Run([this, className] {
        if (!m_automation) {
            m_automation = std::make_unique<ComAutomation>();
            m_made = m_automation.get();
        }
        return Variant::FromObject(m_automation->CreateObject(className));
    });
    return ThreadedObject::Wrap(made, m_thread).ToObject();
}

} // namespace dravenholt
