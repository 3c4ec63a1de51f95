#include "QtComboBox.h"

#include "platform/Failure.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace dravenholt {

QtComboBox::QtComboBox(QComboBox* combo)
    : m_combo(combo)
{
}

void QtComboBox::AddItem(const QString& text) noexcept
{
    const QSignalBlocker quiet(m_combo);
    const int chosen = m_combo->currentIndex();
    m_combo->addItem(text);
    m_combo->setCurrentIndex(chosen);
}

int QtComboBox::Count() const noexcept
{
    return m_combo->count();
}

int QtComboBox::SelectedIndex() const noexcept
{
    return m_combo->currentIndex();
}

void QtComboBox::SetSelectedIndex(int index)
{
    if (index < -1 || index >= m_combo->count())
        throw Failure(FailureCode::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_combo->setCurrentIndex(index);
}

QString QtComboBox::Text() const noexcept
{
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText();
}

void QtComboBox::SetText(const QString& text) noexcept
{
    // Choosing by name is a change of choice like any other: the click handler runs, so the
    // position chosen at a first start is stored too.
    const int index = m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
}

} // namespace dravenholt
