#pragma once

#include <QString>

namespace dravenholt {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Warning };
enum class MessageAnswer { Ok, Yes, No };

// Modal boxes the user must answer. Texts arrive exactly as the program builds them, with CR,
// LF and CR LF as line breaks.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The first button is the default.
    virtual MessageAnswer ShowMessage(const QString& text, const QString& title,
                                      MessageButtons buttons, MessageIcon icon) = 0;
};

} // namespace dravenholt
