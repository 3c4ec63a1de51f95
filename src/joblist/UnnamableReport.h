#pragma once

#include <QString>
#include <QStringList>

namespace dravenholt {

class Dialogs;
struct PathForm;

// Tells the user, in one box, of the files and folders that could not be added because their
// names are not valid text (folders end with the form's separator); nothing when there are none.
void ReportUnnamable(Dialogs& dialogs, const QString& title, const QStringList& names,
                     PathForm form);

} // namespace dravenholt
