#pragma once

#include "platform/SkinFramework.h"

#include <QPointer>
#include <QWidget>

namespace dravenholt {

// Skins are Qt style sheets. A file that cannot be read, or is not text, fails the load.
class QtSkinFramework final : public SkinFramework {
public:
    explicit QtSkinFramework(QWidget* window);

    void LoadSkin(const QString& path, const QString& ini) override;
    qint32 ApplyOptions() const noexcept override { return m_options; }
    void SetApplyOptions(qint32 options) noexcept override { m_options = options; }
    void SetSkinDialogs(bool on) noexcept override { m_dialogs = on; }
    void SetSkinTooltips(bool on) noexcept override { m_tooltips = on; }
    void ApplyWindow() noexcept override;

    const QString& StyleSheet() const { return m_sheet; }

private:
    QPointer<QWidget> m_window;
    QString m_sheet;
    qint32 m_options = 0;
    bool m_dialogs = false;
    bool m_tooltips = false;
};

} // namespace dravenholt
