#include "QtDesktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace dravenholt {

void QtDesktop::OpenUrl(const QString& url) noexcept
{
    QDesktopServices::openUrl(QUrl(url));
}

void QtDesktop::OpenFolder(const QString& path) noexcept
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace dravenholt
