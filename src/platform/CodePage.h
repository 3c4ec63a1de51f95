#pragma once

#include <QChar>
#include <QtGlobal>

#include <optional>

namespace dravenholt {

// The system's single-byte code page, in which stored texts made of codes 1 to 255 are kept as
// characters: code and character each way.
class CodePage {
public:
    CodePage() = default;
    virtual ~CodePage() = default;
    Q_DISABLE_COPY_MOVE(CodePage)

    // The character that stands for code (1 to 255).
    virtual QChar CharacterOf(uchar code) const noexcept = 0;
    // The code of a character, or nothing for a character the code page does not have.
    virtual std::optional<uchar> CodeOf(QChar character) const noexcept = 0;
};

} // namespace dravenholt
