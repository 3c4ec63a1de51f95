#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

// The desktop's default handlers: web pages in the browser, folders in the file manager.
class Desktop {
public:
    Desktop() = default;
    virtual ~Desktop() = default;
    Q_DISABLE_COPY_MOVE(Desktop)

    // Hands the address over and returns; whether anything opened is not known.
    virtual void OpenUrl(const QString& url) noexcept = 0;
    virtual void OpenFolder(const QString& path) noexcept = 0;
};

} // namespace dravenholt
