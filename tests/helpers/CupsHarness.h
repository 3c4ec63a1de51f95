#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace dravenholt::testing {

// A private cupsd with its own configuration, spool and socket in a temporary folder, and
// queues on the tests' own backend. CUPS_SERVER and HOME point at it for this process and its
// children, so the system's CUPS and the user's lpoptions are never touched. Construct it
// before anything in the process talks to CUPS.
class CupsHarness final {
public:
    struct Job {
        int id = 0;
        QString dataFile;
        QString meta;
    };

    CupsHarness();
    ~CupsHarness();
    CupsHarness(const CupsHarness&) = delete;
    CupsHarness& operator=(const CupsHarness&) = delete;

    // Empty when the scheduler runs; otherwise why it does not. Lines of cupsd.conf may be
    // added; the queues stay from an earlier start.
    QString Start(const QString& moreConfiguration = QString());
    void Stop();
    QString AddQueue(const QString& name);
    QString RemoveQueue(const QString& name);
    QString SetDefault(const QString& name);
    // The print server's own default, which counts where the user stored none.
    QString SetServerDefault(const QString& name);
    // Accepting jobs or rejecting them, with "out of paper" as the reason.
    QString SetAccepting(const QString& name, bool accepting);
    QString Folder() const { return m_dir.path(); }

    // The finished jobs of a queue, oldest first.
    QList<Job> Jobs(const QString& queue) const;
    bool WaitForJobs(const QString& queue, int count, int timeoutMs) const;

private:
    QString Run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
};

} // namespace dravenholt::testing
