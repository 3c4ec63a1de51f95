#include "FileChooser.h"

#include "QtDialogs.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>

namespace dravenholt {

FileChooser::FileChooser(QWidget* parent, const QString& title)
    : QFileDialog(parent, title)
{
}

void FileChooser::accept()
{
    // With nothing chosen from its list, Qt checks every typed name itself; with a choice, it
    // checks only what it chose, and the typed names its filter hides are left unchecked.
    const auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox && ChoseFromItsList()) {
        for (const QString& path : QtDialogs::NamedPaths(nameBox->text(), directory().path())) {
            if (QFileInfo::exists(path))
                continue;
            // Qt's own words for a name it cannot find.
            QMessageBox::warning(
                this, windowTitle(),
                QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the "
                                                           "correct file name was given.")
                    .arg(QFileInfo(path).fileName()));
            return;
        }
    }
    QFileDialog::accept();
}

bool FileChooser::ChoseFromItsList() const
{
    for (const auto* view : findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->selectionModel() && view->selectionModel()->hasSelection() &&
            (view->objectName() == QStringLiteral("listView") ||
             view->objectName() == QStringLiteral("treeView")))
            return true;
    }
    return false;
}

} // namespace dravenholt
