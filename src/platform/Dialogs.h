#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace dravenholt {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning };
enum class MessageAnswer { Ok, Yes, No };

// Modal boxes the user must answer. Texts arrive exactly as the program builds them, with CR,
// LF and CR LF as line breaks.
class Dialogs {
public:
    Dialogs() = default;
    virtual ~Dialogs() = default;
    Q_DISABLE_COPY_MOVE(Dialogs)

    // Each box waits for the user and never throws. The first button is the default.
    virtual MessageAnswer ShowMessage(const QString& text, const QString& title,
                                      MessageButtons buttons, MessageIcon icon) noexcept = 0;

    // The open-file chooser with multiple selection. filter holds caption|patterns pairs
    // ("Calc Spreadsheets (*.ods)|*.ods|All Files (*.*)|*.*"); the first pair is chosen at
    // first. Answers as the system's open-file dialog does: empty when cancelled; one file as
    // its full path; several as their folder (with no separator at its end unless it is a root),
    // then each file's name, all separated by NUL characters, in the chooser's order. Throws
    // Failure ChooserBufferTooSmall, before answering, when the choice is longer than
    // ChooserCapacity characters.
    static constexpr qsizetype ChooserCapacity = 30000;
    virtual QString OpenFiles(const QString& title, const QString& filter) = 0;
    // A text prompt with OK and Cancel; the text typed, or empty on Cancel.
    virtual QString InputBox(const QString& prompt, const QString& title,
                             const QString& answer) noexcept = 0;
    // A folder chooser opened on startFolder (when it exists); the folder, or empty on Cancel.
    virtual QString ChooseFolder(const QString& title, const QString& startFolder) noexcept = 0;
};

} // namespace dravenholt
