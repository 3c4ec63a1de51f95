#pragma once

#include "platform/Desktop.h"

#include <QStringList>

namespace dravenholt {

class FakeDesktop final : public Desktop {
public:
    void OpenUrl(const QString& url) noexcept override { openedUrls.append(url); }
    void OpenFolder(const QString& path) noexcept override { openedFolders.append(path); }

    QStringList openedUrls;
    QStringList openedFolders;
};

} // namespace dravenholt
