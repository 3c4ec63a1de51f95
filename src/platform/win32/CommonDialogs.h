#pragma once

#include "platform/Dialogs.h"

#include <atomic>

namespace dravenholt {

class EventPump;

// The choosers of Windows itself: the common open-file dialog (several files, the read-only box
// ticked, Explorer style, long names, a buffer of ChooserCapacity characters) and the shell's
// folder browser opened on the start folder. Boxes and the prompt are those of boxes.
class CommonDialogs final : public Dialogs {
public:
    // window, when given, is the program's: once it is closed no chooser shows, also when the
    // close came just before one, and had not been handled yet.
    explicit CommonDialogs(Dialogs& boxes, EventPump* window = nullptr);

    MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                              MessageIcon icon) noexcept override;
    QString OpenFiles(const QString& title, const QString& filter) override;
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& answer) noexcept override;
    QString ChooseFolder(const QString& title, const QString& startFolder) noexcept override;

    // The program is ending: an open chooser closes as if cancelled, and later ones answer so
    // at once without showing.
    void EndAll() noexcept;

private:
    bool Ending();

    Dialogs& m_boxes;
    EventPump* m_window;
    bool m_ending = false;
    std::atomic<unsigned long> m_browserThread = 0; // the folder browser's, while it shows
};

} // namespace dravenholt
