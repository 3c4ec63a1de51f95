#include "CopySlot.h"

#include "FileLock.h"
#include "PrivateFiles.h"
#include "platform/Failure.h"

#include <QCoreApplication>

namespace dravenholt {

namespace {

QString LockFile(const QString& folder, int number)
{
    return folder + QStringLiteral("/copy-%1.lock").arg(number);
}

} // namespace

CopySlot::CopySlot(const QString& folder)
    : m_folder(folder)
{
    // Only a real folder of the user's alone: a link in its place, or a folder another user
    // can write to, could be made to hold records the program would act on.
    try {
        PrivateFiles::MakeFolder(folder);
    } catch (const Failure&) {
        return;
    }
    // Enough for any number of copies one user runs; beyond, the process id stands in.
    for (int number = 1; number <= 64; ++number) {
        auto lock = std::make_unique<FileLock>(LockFile(folder, number));
        if (lock->IsHeld()) {
            m_number = number;
            m_lock = std::move(lock);
            return;
        }
    }
}

CopySlot::~CopySlot() = default;

QString CopySlot::Key() const
{
    return m_number > 0 ? QString::number(m_number)
                        : QStringLiteral("pid%1").arg(QCoreApplication::applicationPid());
}

bool CopySlot::IsHeld(const QString& folder, int number)
{
    return FileLock::IsTaken(LockFile(folder, number));
}

} // namespace dravenholt
