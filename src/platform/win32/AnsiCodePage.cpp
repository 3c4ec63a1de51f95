#include "AnsiCodePage.h"

#include <windows.h>

namespace dravenholt {

namespace {

// The page's own character for a code, when it has exactly one that leads back to the code.
std::optional<wchar_t> OwnCharacter(uchar code)
{
    const char byte = char(code);
    wchar_t character = 0;
    if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1)
        return std::nullopt;
    char back = 0;
    BOOL lossy = FALSE;
    if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &character, 1, &back, 1, nullptr,
                              &lossy) != 1 ||
        lossy || back != byte)
        return std::nullopt;
    return character;
}

} // namespace

AnsiCodePage::AnsiCodePage()
{
    std::array<bool, 256> own{};
    for (int code = 1; code < 256; ++code) {
        if (const auto character = OwnCharacter(uchar(code))) {
            m_characters[code] = QChar(char16_t(*character));
            m_codes.insert(char16_t(*character), uchar(code));
            own[code] = true;
        }
    }
    // The others keep the character of their number, or one of the private use area where
    // another code's own character is that one already: each code has a character of its own.
    for (int code = 1; code < 256; ++code) {
        if (own[code])
            continue;
        QChar character{char16_t(code)};
        if (m_codes.contains(character.unicode()))
            character = QChar(char16_t(0xF700 + code));
        m_characters[code] = character;
        m_codes.insert(character.unicode(), uchar(code));
    }
}

QChar AnsiCodePage::CharacterOf(uchar code) const noexcept
{
    return m_characters[code];
}

std::optional<uchar> AnsiCodePage::CodeOf(QChar character) const noexcept
{
    const auto found = m_codes.constFind(character.unicode());
    if (found == m_codes.cend())
        return std::nullopt;
    return *found;
}

} // namespace dravenholt
