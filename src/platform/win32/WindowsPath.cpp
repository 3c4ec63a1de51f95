#include "WindowsPath.h"

#include <QDir>

#include <algorithm>

#include <windows.h>

namespace dravenholt {

namespace {

// The absolute form of a path, "." and ".." resolved, for the "\\?\" form takes every name
// literally.
std::optional<std::wstring> FullPath(const std::wstring& path)
{
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed)
        return std::nullopt;
    full.resize(written);
    return full;
}

} // namespace

bool IsWindowsRoot(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const auto separatorsOnly = [](QStringView text) {
        return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                              [](QChar c) { return c == QLatin1Char('\\'); });
    };
    if (native.size() >= 3 && native.at(0).isLetter() && native.at(0).unicode() < 128 &&
        native.at(1) == QLatin1Char(':'))
        return separatorsOnly(QStringView(native).mid(2));
    if (separatorsOnly(native))
        return true;
    if (!native.startsWith(QStringLiteral("\\\\")) || native.size() < 3 ||
        native.at(2) == QLatin1Char('\\'))
        return false;
    // \\server\share, then nothing but separators.
    const QStringView rest = QStringView(native).mid(2);
    const qsizetype afterServer = rest.indexOf(QLatin1Char('\\'));
    if (afterServer <= 0 || afterServer + 1 >= rest.size() ||
        rest.at(afterServer + 1) == QLatin1Char('\\'))
        return false;
    const qsizetype afterShare = rest.indexOf(QLatin1Char('\\'), afterServer + 1);
    return afterShare < 0 || separatorsOnly(rest.mid(afterShare));
}

std::optional<std::wstring> WindowsPath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::nullopt;
    const QString native = QDir::toNativeSeparators(path);
    const bool prefixed = native.startsWith(QStringLiteral("\\\\?\\")) ||
                          native.startsWith(QStringLiteral("\\\\.\\"));
    if (native.size() < MAX_PATH || prefixed)
        return native.toStdWString();
    const std::optional<std::wstring> full = FullPath(native.toStdWString());
    if (!full)
        return native.toStdWString(); // the call reports the path as it is
    if (full->starts_with(L"\\\\"))   // \\server\share\...
        return L"\\\\?\\UNC\\" + full->substr(2);
    return L"\\\\?\\" + *full;
}

} // namespace dravenholt
