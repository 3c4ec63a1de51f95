#pragma once

#include "platform/Desktop.h"

namespace dravenholt {

class QtDesktop final : public Desktop {
public:
    void OpenUrl(const QString& url) noexcept override;
    void OpenFolder(const QString& path) noexcept override;
};

} // namespace dravenholt
