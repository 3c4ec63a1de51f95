#include "QtDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace dravenholt {

QString QtDialogs::DisplayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::unique_ptr<QMessageBox> QtDialogs::BuildMessageBox(const QString& text, const QString& title,
                                                        MessageButtons buttons, MessageIcon icon)
{
    // Owned by the visible main window when there is one, so the box centres on it; during
    // start-up no window is shown yet and the box stands alone.
    QWidget* owner = QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(DisplayText(text));
    box->setIcon(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (buttons == MessageButtons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
    }
    return box;
}

MessageAnswer QtDialogs::ShowMessage(const QString& text, const QString& title,
                                     MessageButtons buttons, MessageIcon icon)
{
    auto box = BuildMessageBox(text, title, buttons, icon);
    const int answer = box->exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Closing the box without a button counts as No: nothing is opened on the user's behalf.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace dravenholt
