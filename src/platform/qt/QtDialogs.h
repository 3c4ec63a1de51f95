#pragma once

#include "platform/Dialogs.h"

#include <memory>

class QFileDialog;
class QMessageBox;

namespace dravenholt {

class EventPump;

class QtDialogs final : public Dialogs {
public:
    // window, when given, is the program's: once it is closed no box or chooser shows, also
    // when the close came just before one, and had not been handled yet.
    explicit QtDialogs(EventPump* window = nullptr);

    MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                              MessageIcon icon) noexcept override;

    // The box as it will be shown; separate so its make-up can be checked without a user.
    static std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, const QString& title,
                                                        MessageButtons buttons, MessageIcon icon);
    QString OpenFiles(const QString& title, const QString& filter) override;
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& answer) noexcept override;
    QString ChooseFolder(const QString& title, const QString& startFolder) noexcept override;

    // The program is ending: open boxes and choosers close as if cancelled, and later ones
    // answer so at once without showing.
    void EndAll();

    // CR LF, CR and LF each become one line break.
    static QString DisplayText(const QString& text);
    // The chooser as it will be shown, so its make-up can be checked without a user.
    static std::unique_ptr<QFileDialog> BuildFileDialog(const QString& title,
                                                        const QString& filter);
    // The paths the chooser's name box names (as typed, or as Qt wrote the files picked with
    // the pointer, in the order picked), names relative to folder.
    static QStringList NamedPaths(const QString& named, const QString& folder);
    // The files chosen, in the order the name box names them: those Qt chose, and the named
    // files its filter hid from its choice; files the box does not name keep their place at the
    // end.
    static QStringList InNamedOrder(const QStringList& chosen, const QString& named,
                                    const QString& folder);
    // The files chosen as the system's open-file dialog answers (see Dialogs::OpenFiles),
    // written with the system's separator. Files typed from several folders are named below
    // the folder they all share.
    static QString ChooserAnswer(const QStringList& files);

private:
    // True when the program is ending, after what came before the box has been served.
    bool Ending();

    EventPump* m_window;
    bool m_ending = false;
};

} // namespace dravenholt
