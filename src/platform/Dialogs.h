#pragma once

#include <QString>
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

    // The first button is the default.
    virtual MessageAnswer ShowMessage(const QString& text, const QString& title,
                                      MessageButtons buttons, MessageIcon icon) = 0;

    // The open-file chooser with multiple selection. filter holds caption|patterns pairs
    // ("Calc Spreadsheets (*.ods)|*.ods|All Files (*.*)|*.*"); the first pair is chosen at
    // first. The answer: empty when cancelled; one file as its full path; several as the
    // folder, then each file's name, all joined by NUL characters. Throws Failure 20476 when
    // that text would exceed capacity characters.
    virtual QString OpenFiles(const QString& title, const QString& filter, int capacity) = 0;
    // A text prompt with OK and Cancel; the text typed, or empty on Cancel.
    virtual QString InputBox(const QString& prompt, const QString& title,
                             const QString& answer) = 0;
    // A folder chooser opened on startFolder (when it exists); the folder, or empty on Cancel.
    virtual QString ChooseFolder(const QString& title, const QString& startFolder) = 0;
};

namespace FileDialogError {
inline constexpr qint32 BufferTooSmall = 20476;
} // namespace FileDialogError

} // namespace dravenholt
