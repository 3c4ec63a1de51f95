#pragma once

#include "platform/Dialogs.h"

#include <memory>

class QMessageBox;

namespace dravenholt {

class QtDialogs final : public Dialogs {
public:
    MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                              MessageIcon icon) override;

    // The box as it will be shown; separate so its make-up can be checked without a user.
    static std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, const QString& title,
                                                        MessageButtons buttons, MessageIcon icon);
    // CR LF, CR and LF each become one line break.
    static QString DisplayText(const QString& text);
};

} // namespace dravenholt
