#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace dravenholt {

bool InstallQtTranslations(const QLocale& locale)
{
    // Owned by the application, so that the texts stay translated for its whole life.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // QLocale's UI languages follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order.
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace dravenholt
