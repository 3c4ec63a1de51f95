#include "QtDialogs.h"

#include "FileChooser.h"
#include "platform/EventPump.h"
#include "platform/Failure.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>

#include <algorithm>

namespace dravenholt {

QtDialogs::QtDialogs(EventPump* window)
    : m_window(window)
{
}

bool QtDialogs::Ending()
{
    if (m_ending || !m_window)
        return m_ending;
    // A close of the window that is still on its way (made while the program was busy, as in
    // the fixed wait after a print request) would be refused by the box's blocking of the
    // window: it is served first, and the box then does not show at all.
    m_window->ServeUntil([] { return true; });
    return m_window->ProgramEnding();
}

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
                                     MessageButtons buttons, MessageIcon icon) noexcept
{
    if (Ending())
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    auto box = BuildMessageBox(text, title, buttons, icon);
    // A box is answered with the pointer, also while the program shows itself busy.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box->exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Closing the box without a button counts as No: nothing is opened on the user's behalf.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace dravenholt

namespace dravenholt {

std::unique_ptr<QFileDialog> QtDialogs::BuildFileDialog(const QString& title, const QString& filter)
{
    auto dialog = std::make_unique<FileChooser>(QApplication::activeWindow(), title);
    // Qt's own chooser on every desktop: the same everywhere, and it can be driven in tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);

    // The captions as the program gives them; what the files are filtered by is the program's
    // own patterns for the caption chosen, set on the chooser's own file model once the chooser
    // has set what it reads from the caption (blanks between patterns, "*.*" as "names with a
    // dot"). The model stays the chooser's own: behind a proxy model, Qt's selection of typed
    // names mixes up the two models' rows and drops or reorders what the user typed.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    QStringList patterns;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        captions << parts.at(i);
        patterns << parts.at(i + 1);
    }
    dialog->setNameFilters(captions);
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (!files)
        return dialog;
    files->setNameFilterDisables(false); // files of other kinds are not shown
    const auto usePatterns = [files](const QString& list) {
        QStringList wildcards;
        for (const QString& pattern : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            wildcards << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
        files->setNameFilters(wildcards);
    };
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, files,
                     [usePatterns, captions, patterns](const QString& caption) {
                         usePatterns(patterns.value(captions.indexOf(caption)));
                     });
    if (!captions.isEmpty()) {
        dialog->selectNameFilter(captions.first());
        usePatterns(patterns.first());
    }
    return dialog;
}

QStringList QtDialogs::NamedPaths(const QString& named, const QString& folder)
{
    // The names as the chooser writes its name box: each quoted one when it starts with a
    // quote (several files), or else the whole text (one file, whatever it holds).
    QStringList names;
    if (named.startsWith(QLatin1Char('"'))) {
        const QStringList parts = named.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < parts.size(); i += 2)
            names << parts.at(i);
    } else if (!named.trimmed().isEmpty()) {
        names << named;
    }
    const QDir base(folder);
    QStringList paths;
    for (const QString& name : std::as_const(names)) {
        // "~/" as the chooser reads it: the home folder.
        const QString expanded =
            name.startsWith(QStringLiteral("~/")) ? QDir::homePath() + name.mid(1) : name;
        paths << QDir::cleanPath(base.absoluteFilePath(expanded));
    }
    return paths;
}

QStringList QtDialogs::InNamedOrder(const QStringList& chosen, const QString& named,
                                    const QString& folder)
{
    // What the name box names, in its order: the files Qt chose, and the files Qt left out of
    // its choice because the chosen filter hides them (it chooses only what its list shows).
    // Each file once, in Qt's spelling where Qt chose it. Names are matched as written; the
    // file system is asked only for a name Qt did not choose, which may be one of its choices
    // spelt otherwise (a file system that ignores case takes "y.ods" for "Y.ODS").
    QHash<QString, QString> chosenAt;
    for (const QString& file : chosen)
        chosenAt.insert(QDir::cleanPath(file), file);
    QHash<QString, QString> chosenFile; // by the file itself, made when first needed
    const auto asChosen = [&](const QString& path) -> QString {
        if (const auto at = chosenAt.constFind(path); at != chosenAt.cend())
            return *at;
        const QFileInfo typed(path);
        if (!typed.isFile())
            return {};
        if (chosenFile.isEmpty()) {
            for (const QString& file : chosen) {
                if (const QString real = QFileInfo(file).canonicalFilePath(); !real.isEmpty())
                    chosenFile.insert(real, file);
            }
        }
        return chosenFile.value(typed.canonicalFilePath(), path);
    };
    QStringList sorted;
    QSet<QString> taken;
    const auto take = [&](const QString& file) {
        if (!file.isEmpty() && !taken.contains(QDir::cleanPath(file))) {
            taken.insert(QDir::cleanPath(file));
            sorted << file;
        }
    };
    for (const QString& path : NamedPaths(named, folder))
        take(asChosen(path));
    for (const QString& file : chosen)
        take(file);
    return sorted;
}

QString QtDialogs::ChooserAnswer(const QStringList& files)
{
    if (files.size() <= 1)
        return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
    // The folder they all lie in: the files' own, or one above it for files typed as full
    // paths from several folders.
    QString folder = QFileInfo(files.first()).absolutePath();
    const auto below = [&](const QString& file) {
        return file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder
                                                                 : folder + QLatin1Char('/'));
    };
    while (!std::all_of(files.cbegin(), files.cend(), below)) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            break; // files on several drives share no folder: each keeps its own path
        folder = above;
    }
    QString answer = QDir::toNativeSeparators(folder);
    const QDir base(folder);
    for (const QString& file : files)
        answer += QChar(u'\0') +
                  QDir::toNativeSeparators(below(file) ? base.relativeFilePath(file) : file);
    return answer;
}

QString QtDialogs::OpenFiles(const QString& title, const QString& filter)
{
    if (Ending())
        return {};
    const auto dialog = BuildFileDialog(title, filter);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // Qt answers in the order of its selection, which for typed names need not be the order
    // typed; its name box holds them in the order the user gave them.
    const auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString answer = ChooserAnswer(
        nameBox ? InNamedOrder(dialog->selectedFiles(), nameBox->text(), dialog->directory().path())
                : dialog->selectedFiles());
    if (answer.size() > ChooserCapacity)
        throw Failure(FailureCode::ChooserBufferTooSmall,
                      QStringLiteral("The chosen files' names do not fit the chooser's answer"));
    return answer;
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title,
                            const QString& answer) noexcept
{
    if (Ending())
        return {};
    bool accepted = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, DisplayText(prompt),
                              QLineEdit::Normal, answer, &accepted);
    return accepted ? text : QString();
}

QString QtDialogs::ChooseFolder(const QString& title, const QString& startFolder) noexcept
{
    if (Ending())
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
    return QDir::toNativeSeparators(QDir::cleanPath(dialog.selectedFiles().first()));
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
