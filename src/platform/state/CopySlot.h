#pragma once

#include <QString>

#include <memory>

namespace dravenholt {

class FileLock;

// A small number that this running copy of the program holds alone among the user's running
// copies: the lowest one free, held as an exclusive lock on a file in the folder until the
// process ends, however it ends. Copies key what must not be shared by it (their office, their
// journal record), and a number comes free again when its copy ends.
class CopySlot final {
public:
    explicit CopySlot(const QString& folder);
    ~CopySlot();
    CopySlot(const CopySlot&) = delete;
    CopySlot& operator=(const CopySlot&) = delete;

    // 0 when no slot could be held (the folder cannot be written, or is no real folder of the
    // user's own); the process id stands in then.
    int Number() const { return m_number; }
    // A name part that is unique among the running copies.
    QString Key() const;
    const QString& Folder() const { return m_folder; }

    // Whether a running copy (this one included) holds the number.
    static bool IsHeld(const QString& folder, int number);

private:
    QString m_folder;
    int m_number = 0;
    std::unique_ptr<FileLock> m_lock;
};

} // namespace dravenholt
