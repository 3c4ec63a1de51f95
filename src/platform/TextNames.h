#pragma once

#include <QByteArray>
#include <QString>

namespace dravenholt {

// File names are bytes on this system; the program handles them as text (UTF-8). A name
// whose bytes are not valid UTF-8 cannot be named by any path the program builds.
bool IsTextName(const QByteArray& bytes);
// The name as it can be shown: its text, with each byte that is not part of valid UTF-8
// written as \xNN.
QString ShownName(const QByteArray& bytes);

} // namespace dravenholt
