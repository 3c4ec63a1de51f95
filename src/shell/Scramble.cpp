#include "Scramble.h"

#include "platform/CodePage.h"
#include "platform/EventPump.h"

#include <QByteArray>

namespace dravenholt {

namespace {

// The key's letters as codes; an empty key shifts nothing.
QByteArray KeyCodes(const QString& key)
{
    QByteArray codes = key.toLatin1();
    return codes.isEmpty() ? QByteArray(1, '\0') : codes;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key, const CodePage& codePage,
                     EventPump* events)
{
    const QByteArray bytes = text.toUtf8();
    const QByteArray codes = KeyCodes(key);
    QString result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        int v = uchar(bytes.at(i)) + uchar(codes.at(i % codes.size()));
        if (v >= 256)
            v -= 255;
        result.append(codePage.CharacterOf(uchar(v)));
        if (events)
            events->ProcessPendingEvents();
    }
    return result;
}

QString UnscrambleText(const QString& text, const QString& key, const CodePage& codePage,
                       EventPump* events)
{
    const QByteArray codes = KeyCodes(key);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        int v = int(codePage.CodeOf(c).value_or(uchar(c.unicode() & 0xFF))) -
                uchar(codes.at(i % codes.size()));
        if (v <= 0)
            v += 255;
        bytes.append(char(v));
        if (events)
            events->ProcessPendingEvents();
    }
    return QString::fromUtf8(bytes);
}

} // namespace dravenholt
