#include "FileChooser.h"

#include "QtDialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace dravenholt {

FileChooser::FileChooser(QWidget* parent, const QString& title)
    : QFileDialog(parent, title)
{
}

void FileChooser::accept()
{
    if (const auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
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

} // namespace dravenholt
