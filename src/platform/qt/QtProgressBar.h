/*
 * Shows a progress value and caption on a QProgressBar and remembers both as given.
 */
#pragma once

#include "platform/ProgressBar.h"

class QProgressBar;

namespace dravenholt {

class QtProgressBar final : public ProgressBar {
public:
    explicit QtProgressBar(QProgressBar* bar);

    void SetValue(double value) noexcept override;
    double Value() const noexcept override { return m_value; }
    void SetCaption(const QString& caption) noexcept override;
    QString Caption() const noexcept override { return m_caption; }

private:
    QProgressBar* m_bar;
    // Unrounded and unclamped: 42.7 stays 42.7 here while the bar shows 42.
    double m_value = 0;
    QString m_caption;
};

} // namespace dravenholt
