#include "FakeDialogs.h"

namespace dravenholt {

MessageAnswer FakeDialogs::ShowMessage(const QString& text, const QString& title,
                                       MessageButtons buttons, MessageIcon icon) noexcept
{
    messages.append({text, title, buttons, icon});
    if (onMessage)
        onMessage(messages.last());
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

QString FakeDialogs::OpenFiles(const QString& title, const QString& filter)
{
    requests.append({QStringLiteral("open"), title, filter, QString()});
    if (openFailure) {
        const Failure failure = *openFailure;
        openFailure.reset();
        throw failure;
    }
    const QString answer = chosenFiles.isEmpty() ? QString() : chosenFiles.dequeue();
    if (answer == TooManyFiles())
        throw Failure(FailureCode::ChooserBufferTooSmall, QStringLiteral("Buffer too small"));
    return answer;
}

QString FakeDialogs::Answer(const QString& folder, const QStringList& names)
{
    return QStringList(QStringList{folder} + names).join(QChar(u'\0'));
}

QString FakeDialogs::InputBox(const QString& prompt, const QString& title,
                              const QString& answer) noexcept
{
    requests.append({QStringLiteral("input"), title, prompt, answer});
    return chosen.isEmpty() ? QString() : chosen.dequeue();
}

QString FakeDialogs::ChooseFolder(const QString& title, const QString& startFolder) noexcept
{
    requests.append({QStringLiteral("folder"), title, startFolder, QString()});
    return chosen.isEmpty() ? QString() : chosen.dequeue();
}

QStringList FakeDialogs::Lines() const
{
    QStringList lines;
    for (const Message& message : messages) {
        if (message.title == QStringLiteral("Application Error"))
            lines << message.text.section(QStringLiteral(" at line "), 1)
                         .section(QStringLiteral("\r\r"), 0, 0);
        else
            lines << message.text;
    }
    return lines;
}

} // namespace dravenholt
