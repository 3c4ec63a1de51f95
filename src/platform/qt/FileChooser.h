#pragma once

#include <QFileDialog>

namespace dravenholt {

// Qt's file chooser, which also checks the names typed into its name box that its list does
// not show (the chosen filter hides them): Qt checks only what it chose from its list, so a
// typed name that is not there would otherwise be dropped without a word. Such a name is said
// not to be found, and the chooser stays open, as for any other.
class FileChooser final : public QFileDialog {
    Q_OBJECT
public:
    FileChooser(QWidget* parent, const QString& title);

    void accept() override;

private:
    // Whether the user's choice stands selected in the chooser's list of files.
    bool ChoseFromItsList() const;
};

} // namespace dravenholt
