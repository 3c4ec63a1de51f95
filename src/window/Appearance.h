#pragma once

#include <QString>

namespace dravenholt {

class FileSystem;
class SkinFramework;
class WindowLook;

inline QString SkinFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("/x/o.cjs");
}

// Applies the skin file beside the program when there is one; without it nothing changes.
// No trap of its own: a skin that cannot be loaded fails here, after the colours are set.
void ApplySkin(const FileSystem& fileSystem, const QString& programFolder, WindowLook& window,
               SkinFramework& skin);

} // namespace dravenholt
