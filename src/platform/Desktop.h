#pragma once

#include <QString>

namespace dravenholt {

// The desktop's default handlers: web pages in the browser, folders in the file manager.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Hands the address over and returns; whether anything opened is not known.
    virtual void OpenUrl(const QString& url) = 0;
    virtual void OpenFolder(const QString& path) = 0;
};

} // namespace dravenholt
