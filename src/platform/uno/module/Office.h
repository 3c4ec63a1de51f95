#pragma once

#include "platform/uno/UnoOptions.h"

#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <atomic>
#include <memory>

class QDeadlineTimer;
class QProcess;

namespace dravenholt::uno {

namespace css = com::sun::star;

// The program's own headless office: a private profile and pipe of this copy's, started when
// nothing listens there, reconnected when the connection broke, ended with the program.
class Office final {
public:
    explicit Office(UnoOptions options);
    ~Office();

    const css::uno::Reference<css::uno::XComponentContext>& Local() const { return m_local; }
    // The office's service manager, starting or reconnecting as needed. Throws Failure.
    css::uno::Reference<css::lang::XMultiComponentFactory> ServiceManager();
    // Ends the office process at once, from any thread: a call waiting on it then fails, and
    // the next call starts a new office.
    void Kill() noexcept;
    // True when the office this program started has ended, waiting up to waitMs for it to: a
    // process ends a moment after its connection breaks. False when no office of its runs, or
    // the office on this copy's pipe is one it did not start.
    bool Ended(int waitMs) const noexcept;
    // Ends the office when its resident memory has grown past the bound of the options; the
    // next ServiceManager starts a new one. Only while none of the program's documents is open.
    void RenewIfLarge() noexcept;

private:
    // The office's resident memory in MB, or 0 when there is no office of this program's.
    qint64 ResidentMb() const;
    bool Connected();
    bool TryConnect();
    void Start();
    // Starts the office process once and waits until it answers, ends, or the time is up.
    void Launch(const QDeadlineTimer& deadline);
    QString OfficeBinary() const;
    void ConfigureProfile();
    void KeepToLocalContent();
    // Sets a value in the private profile; an office without it goes on as it always did.
    void SetInProfile(const QString& node, const QString& property, const css::uno::Any& value);
    void EndThroughUno();
    void Terminate();
    void ForgetProcess() noexcept;

    UnoOptions m_options;
    css::uno::Reference<css::uno::XComponentContext> m_local;
    css::uno::Reference<css::uno::XComponentContext> m_remote;
    std::unique_ptr<QProcess> m_process; // the office this program started, if any
    std::atomic<qint64> m_pid{0};        // its process id, for its memory
    // A handle on that process, for Kill from another thread: unlike its id, it never names
    // another process once the office has ended.
    std::atomic<int> m_processHandle{-1};
};

} // namespace dravenholt::uno
