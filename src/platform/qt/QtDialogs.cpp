#include "QtDialogs.h"

#include "platform/Failure.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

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
    if (m_ending)
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    auto box = BuildMessageBox(text, title, buttons, icon);
    const int answer = box->exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Closing the box without a button counts as No: nothing is opened on the user's behalf.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace dravenholt

namespace dravenholt {

QString QtDialogs::ChosenFilesText(const QStringList& files, int capacity)
{
    QString text;
    if (files.size() == 1) {
        text = files.first();
    } else if (files.size() > 1) {
        // The folder they all lie in, and each file's path below it: files typed as full paths
        // from several folders keep their own folder.
        QString folder = QFileInfo(files.first()).absolutePath();
        const auto below = [&](const QString& file) {
            return file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder
                                                                     : folder + QLatin1Char('/'));
        };
        while (folder != QStringLiteral("/") && !std::all_of(files.cbegin(), files.cend(), below))
            folder = QFileInfo(folder).absolutePath();
        text = folder;
        for (const QString& file : files)
            text += QChar(u'\0') + QDir(folder).relativeFilePath(file);
    }
    if (text.size() > capacity)
        throw Failure(FileDialogError::BufferTooSmall,
                      QStringLiteral("The file name buffer is too small"));
    return text;
}

std::unique_ptr<QFileDialog> QtDialogs::BuildFileDialog(const QString& title, const QString& filter)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), title);
    // Qt's own chooser on every desktop: the same everywhere, and it can be driven in tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);

    // Qt separates patterns by blanks and reads "*.*" as "names with a dot"; the captions are
    // shown as the program gives them.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        captions << parts.at(i);
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    dialog->setNameFilters(filters);
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < types->count() && i < captions.size(); ++i)
            types->setItemText(i, captions.at(i));
    }
    if (!filters.isEmpty())
        dialog->selectNameFilter(filters.first());
    return dialog;
}

QString QtDialogs::OpenFiles(const QString& title, const QString& filter, int capacity)
{
    if (m_ending)
        return {};
    const auto dialog = BuildFileDialog(title, filter);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return ChosenFilesText(dialog->selectedFiles(), capacity);
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& answer)
{
    if (m_ending)
        return {};
    bool accepted = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, DisplayText(prompt),
                              QLineEdit::Normal, answer, &accepted);
    return accepted ? text : QString();
}

QString QtDialogs::ChooseFolder(const QString& title, const QString& startFolder)
{
    if (m_ending)
        return {};
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setWindowModality(Qt::ApplicationModal);
    // A start folder that is not there leaves the chooser where it would open anyway.
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(dialog.selectedFiles().first());
}

void QtDialogs::EndAll()
{
    m_ending = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    }
}

} // namespace dravenholt
