#pragma once

#include "platform/FileSystem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dravenholt::testing {

// A folder tree made for the file system's contract, on one adapter: real files on the system
// the test runs on, or entries in the fake. Names are given with "/" below the tree's folder.
class FileTree {
public:
    FileTree() = default;
    virtual ~FileTree() = default;
    Q_DISABLE_COPY_MOVE(FileTree)

    // Which adapter, for the test's output.
    virtual QString Adapter() const = 0;
    virtual FileSystem& Files() const = 0;
    // The tree's folder, as the system writes paths.
    virtual QString Top() const = 0;

    // Attributes are FileAttribute's Hidden, System and ReadOnly. A hidden name starts with "."
    // (on Linux that is what hides it); System only where the system has it.
    virtual void MakeFolder(const QString& name, quint32 attributes = 0) = 0;
    virtual void MakeFile(const QString& name, quint32 attributes = 0) = 0;
    // A link to another name of the tree, which need not be there.
    virtual void MakeLink(const QString& name, const QString& target) = 0;
    virtual void SetModified(const QString& name, const QDateTime& moment) = 0;
    // The folder's listing is refused until the returned guard is called, as another user's
    // folder or one another program holds without sharing.
    [[nodiscard]] virtual std::function<void()> Refuse(const QString& name) = 0;

    // Makes the name and the folders above it that are missing: a folder when it ends with "/",
    // else a file. A part whose name starts with "." is hidden, as on Linux.
    void MakePath(const QString& name)
    {
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString made;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            made += (made.isEmpty() ? QString() : QStringLiteral("/")) + parts.at(i);
            const quint32 hidden =
                parts.at(i).startsWith(QLatin1Char('.')) ? FileAttribute::Hidden : 0;
            if (i + 1 < parts.size() || name.endsWith(QLatin1Char('/'))) {
                if (!Files().Attributes(PathOf(made)))
                    MakeFolder(made, hidden);
            } else {
                MakeFile(made, hidden);
            }
        }
    }

    // The path of a name in the tree, with the system's separator.
    QString PathOf(const QString& name) const
    {
        QString path = Top() + QLatin1Char('/') + name;
        return path.replace(QLatin1Char('/'), Files().Form().separator);
    }
};

// How a listing reads in a failure: each name, "/" after a folder, "!" after an entry that is
// neither folder nor file, "@" after a link, "." after a hidden entry, "?" after a name that is
// not text.
inline QStringList ListingTexts(const QList<DirectoryEntry>& entries)
{
    QStringList texts;
    for (const DirectoryEntry& entry : entries) {
        QString text = entry.name;
        if (entry.isFolder)
            text += QLatin1Char('/');
        if (!entry.isFolder && !entry.isFile)
            text += QLatin1Char('!');
        if (entry.isLink)
            text += QLatin1Char('@');
        if (entry.hidden)
            text += QLatin1Char('.');
        if (!entry.textName)
            text += QLatin1Char('?');
        texts << text;
    }
    return texts;
}

// The tree on the system's own file system, in a temporary folder.
std::unique_ptr<FileTree> MakeNativeTree();
// The tree in the fake, in the system's path form.
std::unique_ptr<FileTree> MakeFakeTree();

} // namespace dravenholt::testing
