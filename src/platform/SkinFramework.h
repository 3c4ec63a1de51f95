#pragma once

#include <QString>
#include <QtGlobal>

namespace dravenholt {

// The skin component: a skin file loaded, options set, then applied to the main window.
class SkinFramework {
public:
    SkinFramework() = default;
    virtual ~SkinFramework() = default;
    Q_DISABLE_COPY_MOVE(SkinFramework)

    // Throws Failure when the file cannot be read as a skin.
    virtual void LoadSkin(const QString& path, const QString& ini) = 0;
    virtual qint32 ApplyOptions() const noexcept = 0;
    // Bit 0: the skin reaches the window's controls, not only its background.
    virtual void SetApplyOptions(qint32 options) noexcept = 0;
    // The program's boxes and dialogs wear the skin too.
    virtual void SetSkinDialogs(bool on) noexcept = 0;
    // Tooltips wear the skin too.
    virtual void SetSkinTooltips(bool on) noexcept = 0;
    // Puts the loaded skin on; nothing when none is loaded.
    virtual void ApplyWindow() noexcept = 0;
};

// The main window's own colours, for a skin to blend with.
class WindowLook {
public:
    WindowLook() = default;
    virtual ~WindowLook() = default;
    Q_DISABLE_COPY_MOVE(WindowLook)

    // The button-face colour on the window and on its frames and labels.
    virtual void UseButtonFaceColour() noexcept = 0;
};

} // namespace dravenholt
