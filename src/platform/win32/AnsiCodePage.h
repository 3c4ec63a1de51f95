#pragma once

#include "platform/CodePage.h"

#include <QHash>

#include <array>

namespace dravenholt {

// The system's ANSI code page (1252 on a Western system: code 128 is "€"), as Windows programs
// keep such texts. A code the page has no character of its own for (a lead byte of a double-byte
// page, or a gap) keeps the character of its own number, so every code comes back.
class AnsiCodePage final : public CodePage {
public:
    AnsiCodePage();

    QChar CharacterOf(uchar code) const noexcept override;
    std::optional<uchar> CodeOf(QChar character) const noexcept override;

private:
    std::array<QChar, 256> m_characters{};
    QHash<char16_t, uchar> m_codes;
};

} // namespace dravenholt
