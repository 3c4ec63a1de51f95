#pragma once

#include <QByteArray>
#include <QString>

namespace dravenholt::PrivateFiles {

// The folders and files the program keeps of the user's (state, run records): real folders,
// never a link followed, the user's own, and open to the user alone whatever the umask.

// Makes the folder, readable, writable and enterable by the user only, or makes the one there
// so; the folders above it are made as the system makes them. Throws Failure when a link or a
// file stands in its place, or it belongs to another user.
void MakeFolder(const QString& path);

// Writes a new file of that name, readable and writable by the user only, whole or not at all:
// nothing is left of it when a write fails (a full disk). Fails when the name is taken, by a
// link too, which is never followed.
void WriteNew(const QString& path, const QByteArray& bytes);

// A regular file of the user's own, not a link.
bool IsOwnFile(const QString& path);
// A folder of the user's own, not a link.
bool IsOwnFolder(const QString& path);

} // namespace dravenholt::PrivateFiles
