#pragma once

#include "platform/Dialogs.h"
#include "platform/Failure.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
                              MessageIcon icon) noexcept override;
    QString OpenFiles(const QString& title, const QString& filter) override;
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& answer) noexcept override;
    QString ChooseFolder(const QString& title, const QString& startFolder) noexcept override;

    struct Request {
        QString kind; // "open", "input", "folder"
        QString title;
        QString text; // the filter, the prompt, or the start folder
        QString answer;
    };
    QList<Request> requests;
    // What the choosers answer, in turn; an exhausted queue answers Cancel.
    QQueue<QString> chosen;
    // What the open-file chooser answers, in turn, in its own shape (see Answer); an exhausted
    // queue answers Cancel. An answer made of one NUL fails as a choice too long to answer.
    QQueue<QString> chosenFiles;
    // When set, the open-file chooser fails so instead (once).
    std::optional<Failure> openFailure;
    // The chooser's answer for files of one folder: the folder, then each name, NUL between.
    static QString Answer(const QString& folder, const QStringList& names);
    static QString TooManyFiles() { return QString(QChar(u'\0')); }
    // Each box as a line: an error report as the number of the statement it names, any other
    // box as its text.
    QStringList Lines() const;

    QList<Message> messages;
    QQueue<MessageAnswer> answers;
    std::function<void(const Message&)> onMessage;
};

} // namespace dravenholt
