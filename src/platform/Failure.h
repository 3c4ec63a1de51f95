#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <exception>

class QFileDevice;

namespace dravenholt {

// What an adapter throws when the outside world refuses: the code and the description exactly as
// the platform or component gives them. Traps report these; nothing else interprets them.
class Failure final : public std::exception {
public:
    Failure(qint32 code, QString description);

    qint32 code() const noexcept { return m_code; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    qint32 m_code;
    QString m_description;
    QByteArray m_what;
};

// Codes the program raises itself, chosen to match what the controls raise on Windows so that
// reports read the same on every platform.
namespace FailureCode {
inline constexpr qint32 Overflow = 6;
inline constexpr qint32 DivisionByZero = 11;
inline constexpr qint32 ObjectNotSet = 91;
inline constexpr qint32 FileNotFound = 53;
inline constexpr qint32 PermissionDenied = 70;
inline constexpr qint32 PathNotFound = 76;
inline constexpr qint32 InvalidPicture = 481;
inline constexpr qint32 IndexOutOfBounds = 35600;
inline constexpr qint32 InvalidPropertyValue = 380;
inline constexpr qint32 MemberNotFound = 438;
inline constexpr qint32 WrongArgumentCount = 450;
inline constexpr qint32 Unexpected = 440;
inline constexpr qint32 TypeMismatch = 13;
inline constexpr qint32 CannotCreateObject = 429;
inline constexpr qint32 PrinterError = 482;
inline constexpr qint32 ChooserBufferTooSmall = 20476;  // more files chosen than the answer holds
inline constexpr qint32 AutomationError = -2147352567;  // the office raised an exception
inline constexpr qint32 PrintServiceUnavailable = 1282; // IPP service-unavailable
inline constexpr qint32 OfficeTimedOut = -2147417848;   // the office was ended in a call
inline constexpr qint32 OfficeEnded = -2147023174;      // the office went away on its own
inline constexpr qint32 OfficeNotStarted = -2146959355; // installed, but it did not start
} // namespace FailureCode

// A file that cannot be read or written: its name and what the system says.
Failure FileFailure(const QFileDevice& file);
// A call on an object that a failed step left unset.
Failure ObjectNotSetFailure();

} // namespace dravenholt
