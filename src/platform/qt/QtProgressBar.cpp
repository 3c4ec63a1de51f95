#include "QtProgressBar.h"

#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace dravenholt {

QtProgressBar::QtProgressBar(QProgressBar* bar)
    : m_bar(bar)
    , m_value(bar->value())
    , m_caption(bar->format())
{
}

void QtProgressBar::SetValue(double value) noexcept
{
    m_value = value;
    m_bar->setValue(int(std::clamp(std::floor(value), 0.0, 100.0)));
}

void QtProgressBar::SetCaption(const QString& caption) noexcept
{
    m_caption = caption;
    // The bar reads "%p", "%v" and "%m" in its caption as placeholders; a file name keeps its own.
    QString format = caption;
    format.replace(QLatin1Char('%'), QStringLiteral("%%"));
    m_bar->setFormat(format);
}

} // namespace dravenholt
