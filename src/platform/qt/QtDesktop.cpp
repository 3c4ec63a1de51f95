#include "QtDesktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace dravenholt {

void QtDesktop::OpenUrl(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

void QtDesktop::OpenFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace dravenholt
