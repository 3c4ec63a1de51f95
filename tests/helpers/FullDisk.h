#pragma once

#include <csignal>

#include <sys/resource.h>

namespace dravenholt::testing {

// A disk that takes no more data, for this process, while the object lives: every write that
// would grow a file fails (as on a full file system), while files and folders can still be made,
// opened and removed. POSIX only.
class FullDisk final {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

} // namespace dravenholt::testing
