#pragma once

#include "FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace dravenholt {

// The order every folder listing keeps (FileSystem::ListFolder): names compared as their upper-
// case forms, so "myfile" comes before "my_file", and names that fold alike by their bytes.
// Each adapter lists its folder its own way and hands the entries here.
class ListingOrder final {
public:
    // The name's stored bytes decide between names that fold alike.
    void Add(DirectoryEntry entry, QByteArray bytes);
    // With the upper-case form made already, as a listing can for a name of ASCII bytes.
    void Add(DirectoryEntry entry, QByteArray bytes, QString folded);
    // The entries in order; the list is empty afterwards.
    QList<DirectoryEntry> Take();

    // Each UTF-16 unit upper-cased on its own and one to one: "ß" stays "ß", never "SS", so the
    // folded name is as long as the name.
    static QString SimpleUpperCase(const QString& name);

private:
    struct Listed {
        QString folded; // the sort key, made once
        QByteArray bytes;
        DirectoryEntry entry;
    };
    std::vector<Listed> m_listed;
};

} // namespace dravenholt
