#pragma once

#include <QString>

namespace dravenholt {

inline QString ProductName()
{
    return QStringLiteral("Dravenholt");
}

// The caption of every box that has no title of its own: the product name cut at word
// boundaries to at most 40 characters.
class ApplicationTitle final {
public:
    static constexpr qsizetype MaxLength = 40;

    static QString Shorten(const QString& name);

    const QString& Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }

private:
    QString m_text = Shorten(ProductName());
};

} // namespace dravenholt
