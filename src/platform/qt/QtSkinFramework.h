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
    qint32 ApplyOptions() const override { return m_options; }
    void SetApplyOptions(qint32 options) override { m_options = options; }
    void SetSkinDialogs(bool on) override { m_dialogs = on; }
    void SetSkinTooltips(bool on) override { m_tooltips = on; }
    void ApplyWindow() override;

    const QString& StyleSheet() const { return m_sheet; }

private:
    QPointer<QWidget> m_window;
    QString m_sheet;
    qint32 m_options = 0;
    bool m_dialogs = false;
    bool m_tooltips = false;
};

} // namespace dravenholt
