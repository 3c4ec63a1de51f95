#pragma once

#include "platform/Desktop.h"

namespace dravenholt {

class QtDesktop final : public Desktop {
public:
    void OpenUrl(const QString& url) override;
    void OpenFolder(const QString& path) override;
};

} // namespace dravenholt
