#pragma once

#include "CodePage.h"

namespace dravenholt {

// Each code is the character of the same number (U+0001 to U+00FF): the code page where a system
// has none of its own.
class Latin1CodePage final : public CodePage {
public:
    QChar CharacterOf(uchar code) const noexcept override { return QChar(char16_t(code)); }
    std::optional<uchar> CodeOf(QChar character) const noexcept override
    {
        if (character.unicode() > 0xFF)
            return std::nullopt;
        return uchar(character.unicode());
    }
};

} // namespace dravenholt
