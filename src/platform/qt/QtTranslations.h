#pragma once

#include <QLocale>

namespace dravenholt {

// Qt's own texts (the buttons of its boxes, its file chooser) in the desktop's language, from the
// translations Qt's packages install (qtbase_*.qm). The program's own texts have no translations
// and stay as they are. Answers whether a translation was installed; none is there for English,
// or when the translations are not installed.
bool InstallQtTranslations(const QLocale& locale = QLocale());

} // namespace dravenholt
