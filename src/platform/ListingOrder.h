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
    ListingOrder();

    // The name's stored bytes decide between names that fold alike.
    void Add(DirectoryEntry entry, QByteArray bytes);
    // A name of ASCII bytes only, as a listing can tell from its bytes: they are its letters,
    // so they need no copy of their own.
    void AddAscii(DirectoryEntry entry);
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
        bool ascii = false; // bytes left empty: the name's letters are its bytes
    };
    static bool BytesBefore(const Listed& a, const Listed& b);

    std::vector<Listed> m_listed;
};

} // namespace dravenholt
