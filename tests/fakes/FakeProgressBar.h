#pragma once

#include "platform/ProgressBar.h"

#include <QList>
#include <QStringList>

namespace dravenholt {

class FakeProgressBar final : public ProgressBar {
public:
    void SetValue(double newValue) noexcept override
    {
        value = newValue;
        values << newValue;
    }
    double Value() const noexcept override { return value; }
    void SetCaption(const QString& newCaption) noexcept override
    {
        caption = newCaption;
        captions << newCaption;
    }
    QString Caption() const noexcept override { return caption; }

    double value = 0;
    QString caption = QStringLiteral("Progress Bar");
    QList<double> values;
    QStringList captions;
};

} // namespace dravenholt
