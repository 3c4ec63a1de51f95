#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <atomic>
#include <thread>

namespace dravenholt::testing {

// A listener on 127.0.0.1 that records the first bytes of every connection made to it and
// answers each with 404, on a thread of its own so that it answers while the test's thread is
// busy printing.
class RequestListener final {
public:
    RequestListener();
    ~RequestListener();
    RequestListener(const RequestListener&) = delete;
    RequestListener& operator=(const RequestListener&) = delete;

    // 0 when the listener could not be set up.
    int Port() const { return m_port; }

    // The start of each request received so far, one entry per connection.
    QList<QByteArray> Requests() const;

private:
    void Serve();

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QList<QByteArray> m_requests;
};

} // namespace dravenholt::testing
