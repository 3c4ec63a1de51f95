#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

namespace dravenholt {

// Records every box and answers from a queue; Yes (or OK) when the queue is empty.
class FakeDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        MessageButtons buttons;
        MessageIcon icon;
    };

    MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                              MessageIcon icon) override;

    QList<Message> messages;
    QQueue<MessageAnswer> answers;
    std::function<void(const Message&)> onMessage;
};

} // namespace dravenholt
