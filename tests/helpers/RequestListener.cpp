/*
 * Takes TCP connections on the loopback address, keeps the first bytes each one sends and answers
 * 404. The constructor binds and listens before it starts the thread that runs Serve, so a client
 * can connect as soon as construction ends. The destructor raises the stop flag and joins that
 * thread before it closes the socket the thread polls. The list of requests is shared between both
 * threads under the mutex.
 */
#include "RequestListener.h"

#include <QMutexLocker>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dravenholt::testing {

RequestListener::RequestListener()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // sin_port stays 0, so the kernel picks a free port; getsockname below reads it back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_socket, 16) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

RequestListener::~RequestListener()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

QList<QByteArray> RequestListener::Requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void RequestListener::Serve()
{
    while (!m_stop) {
        pollfd waiting{m_socket, POLLIN, 0};
        // The 50 ms limit bounds how long the destructor waits for the loop to see m_stop.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        QByteArray request;
        char buffer[4096];
        pollfd reading{connection, POLLIN, 0};
        if (::poll(&reading, 1, 2000) > 0) {
            const ssize_t got = ::read(connection, buffer, sizeof buffer);
            if (got > 0)
                request = QByteArray(buffer, qsizetype(got));
        }
        {
            QMutexLocker lock(&m_mutex);
            // A client that sends nothing within 2 seconds still gets an entry, so entries count
            // connections.
            m_requests.append(request.isEmpty() ? QByteArray("(connection only)") : request);
        }
        const char answer[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                              "Connection: close\r\n\r\n";
        [[maybe_unused]] const ssize_t sent = ::write(connection, answer, sizeof answer - 1);
        ::close(connection);
    }
}

} // namespace dravenholt::testing
