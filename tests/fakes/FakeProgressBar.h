#pragma once

#include "platform/ProgressBar.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravenholt {

// The progress bar's value and caption, with every one it was given.
class FakeProgressBar final : public ProgressBar {
public:
    void SetValue(double newValue) noexcept override;
    double Value() const noexcept override { return value; }
    void SetCaption(const QString& newCaption) noexcept override;
    QString Caption() const noexcept override { return caption; }

    double value = 0;
    QString caption = QStringLiteral("Progress Bar");
    QList<double> values;
    QStringList captions;
};

} // namespace dravenholt
