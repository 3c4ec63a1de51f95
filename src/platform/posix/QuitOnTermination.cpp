#include "platform/QuitOnTermination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace dravenholt {

namespace {

int g_wakeUp[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    // Only an async-signal-safe write here; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(g_wakeUp[0], &byte, 1);
}

} // namespace

void QuitOnTerminationSignals(std::function<void()> end)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wakeUp) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(g_wakeUp[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, QCoreApplication::instance(),
                     [end = std::move(end)] {
                         char byte = 0;
                         [[maybe_unused]] const ssize_t read = ::read(g_wakeUp[1], &byte, 1);
                         end();
                     });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace dravenholt
