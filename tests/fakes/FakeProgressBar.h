#pragma once

#include "platform/ProgressBar.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravenholt {

// The progress bar's value and caption, with every one it was given.
class FakeProgressBar final : public ProgressBar {
public:
    void SetValue(double newValue) override;
    double Value() const override { return value; }
    void SetCaption(const QString& newCaption) override;
    QString Caption() const override { return caption; }

    double value = 0;
    QString caption = QStringLiteral("Progress Bar");
    QList<double> values;
    QStringList captions;
};

} // namespace dravenholt
