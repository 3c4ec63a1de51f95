#include "Appearance.h"

#include "platform/FileSystem.h"
#include "platform/SkinFramework.h"

namespace dravenholt {

void ApplySkin(const FileSystem& fileSystem, const QString& programFolder, WindowLook& window,
               SkinFramework& skin)
{
    // An ordinary listing sees neither hidden files nor folders.
    const QString path = SkinFile(programFolder);
    const auto attributes = fileSystem.Attributes(path);
    if (!attributes || (*attributes & (FileAttribute::Hidden | FileAttribute::Directory)))
        return;
    window.UseButtonFaceColour();
    skin.LoadSkin(path, QString());
    skin.SetApplyOptions(skin.ApplyOptions() | 1);
    skin.SetSkinDialogs(true);
    skin.SetSkinTooltips(true);
    skin.ApplyWindow();
}

} // namespace dravenholt
