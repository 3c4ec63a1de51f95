/*
 * Reads a style sheet from a file and, as a separate step, puts it on the application, the window
 * or both. Loading changes nothing on screen until ApplyWindow runs.
 */
#include "QtSkinFramework.h"

#include "platform/Failure.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>

namespace dravenholt {

QtSkinFramework::QtSkinFramework(QWidget* window)
    : m_window(window)
{
}

void QtSkinFramework::LoadSkin(const QString& path, const QString&)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(
            FailureCode::FileNotFound,
            QStringLiteral("The skin %1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString sheet = utf8.decode(bytes);
    // A zero byte is valid UTF-8, so the decoder alone would let it pass.
    if (utf8.hasError() || bytes.contains('\0'))
        throw Failure(FailureCode::InvalidPicture,
                      QStringLiteral("The skin %1 is not a style sheet").arg(path));
    // Reached only after the checks, so a failed load keeps the earlier sheet.
    m_sheet = sheet;
}

void QtSkinFramework::ApplyWindow() noexcept
{
    if (m_dialogs || m_tooltips) {
        // Boxes, dialogs and tooltips are windows of their own; they take the sheet app-wide.
        qApp->setStyleSheet(m_sheet);
    }
    // Only the lowest bit counts: options 3 style the window, options 2 do not.
    if (m_window && (m_options & 1))
        m_window->setStyleSheet(m_sheet);
}

} // namespace dravenholt
