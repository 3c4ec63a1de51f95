#pragma once

#include <QString>

namespace dravenholt {

class CodePage;
class EventPump;

inline QString SampleKey()
{
    return QStringLiteral("quillmer");
}

// A text's UTF-8 bytes, each shifted by the key's next letter and kept as the character the
// system's code page has for that code (1 to 255): plain ASCII comes out exactly as the stored
// form has always been, and every path survives the way back. Lets the window handle its events
// after each character when given events.
QString ScrambleText(const QString& text, const QString& key, const CodePage& codePage,
                     EventPump* events = nullptr);
// A character the code page does not have counts as the code of its number's low byte.
QString UnscrambleText(const QString& text, const QString& key, const CodePage& codePage,
                       EventPump* events = nullptr);

} // namespace dravenholt
