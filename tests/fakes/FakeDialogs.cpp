#include "FakeDialogs.h"

namespace dravenholt {

MessageAnswer FakeDialogs::ShowMessage(const QString& text, const QString& title,
                                       MessageButtons buttons, MessageIcon icon)
{
    messages.append({text, title, buttons, icon});
    if (onMessage)
        onMessage(messages.last());
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

} // namespace dravenholt
