#pragma once

#include "ErrorReport.h"
#include "platform/Failure.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace dravenholt {

// The error trap of a procedure that "resumes next". The procedure runs each numbered statement
// through it; a failure inside the statement, or inside any trap-less helper it calls, abandons
// the rest of that statement, shows the error box with the tag and the statement's number, and the
// procedure goes on with its next statement.
class Trap final {
public:
    Trap(ErrorReport& report, QString tag)
        : m_report(report)
        , m_tag(std::move(tag))
    {
    }

    // True when the statement ran through. A statement that cannot fail is not run through a
    // trap: its number could never be reported.
    template <typename Statement> bool Run(qint32 number, Statement&& statement)
    {
        static_assert(!std::is_nothrow_invocable_v<Statement&>,
                      "a statement that cannot fail needs no trap");
        m_line = number;
        try {
            std::forward<Statement>(statement)();
            return true;
        } catch (const Failure& failure) {
            Show(failure);
        } catch (const std::exception& failure) {
            Show(Failure(FailureCode::Unexpected, QString::fromLocal8Bit(failure.what())));
        } catch (...) {
            // Whatever else a component throws is still a failure of this statement, never
            // the end of the program.
            Show(Failure(FailureCode::Unexpected, QStringLiteral("Unexpected failure")));
        }
        return false;
    }

    // A conditional step: a test that fails counts as passed, so the steps it guards run.
    template <typename Condition> bool Test(qint32 number, Condition&& condition)
    {
        static_assert(!std::is_nothrow_invocable_v<Condition&>,
                      "a test that cannot fail needs no trap");
        bool passed = true;
        Run(number, [&] { passed = std::forward<Condition>(condition)(); });
        return passed;
    }

    // Reports a failure the procedure found itself at statement number, as a failure inside
    // that statement would be; the procedure goes on.
    void Report(qint32 number, const Failure& failure)
    {
        m_line = number;
        Show(failure);
    }

    // The number of the last statement reached.
    qint32 Line() const { return m_line; }
    // The last failure reported, and its statement's number; forgotten with Forget.
    const std::optional<std::pair<qint32, Failure>>& LastReported() const { return m_reported; }
    // When the last failure was found, before its report was shown.
    const QDateTime& LastReportedAt() const { return m_reportedAt; }
    void Forget() { m_reported.reset(); }
    const QString& Tag() const { return m_tag; }

private:
    void Show(const Failure& failure)
    {
        m_reported.emplace(m_line, failure);
        m_reportedAt = QDateTime::currentDateTime();
        m_report.ReportError(m_tag, failure, m_line);
    }

    ErrorReport& m_report;
    QString m_tag;
    qint32 m_line = 0;
    std::optional<std::pair<qint32, Failure>> m_reported;
    QDateTime m_reportedAt;
};

} // namespace dravenholt
