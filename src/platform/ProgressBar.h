#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

// A bar from 0 to 100 with a caption over it.
class ProgressBar {
public:
    ProgressBar() = default;
    virtual ~ProgressBar() = default;
    Q_DISABLE_COPY_MOVE(ProgressBar)

    virtual void SetValue(double value) noexcept = 0;
    virtual double Value() const noexcept = 0;
    virtual void SetCaption(const QString& caption) noexcept = 0;
    virtual QString Caption() const noexcept = 0;
};

} // namespace dravenholt
