#pragma once

#include <QString>

namespace dravenholt {

class EventPump;

inline QString SampleKey()
{
    return QStringLiteral("quillmer");
}

// A text's UTF-8 bytes, each shifted by the key's next letter and kept as the character of
// that code (1 to 255): plain ASCII comes out exactly as the stored form has always been,
// and every path survives the way back. Lets the window handle its events after each
// character when given events.
QString ScrambleText(const QString& text, const QString& key, EventPump* events = nullptr);
QString UnscrambleText(const QString& text, const QString& key, EventPump* events = nullptr);

} // namespace dravenholt
