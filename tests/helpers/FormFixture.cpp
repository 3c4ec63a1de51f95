#include "FormFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace dravenholt::testing {

bool FormFixture::ShipFile(const QString& name)
{
    return QFile::copy(qEnvironmentVariable("DRAVENHOLT_PROGRAM_DIR") + QLatin1Char('/') + name,
                       programFolder.filePath(name));
}

MainWindow& FormFixture::Open()
{
    if (!programFolder.isValid())
        qFatal("no program folder");
    form = std::make_unique<MainWindow>(MainWindowServices{
        settings, dialogs, fileSystem, codePage, desktop, events, automation, printers, journal,
        records, sleeper, pointerInUse ? *pointerInUse : pointer,
        QDir::toNativeSeparators(programFolder.path())}); // as the program has it
    form->StartUp();
    if (form->EndRequested())
        return *form;
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the window did not show");
    return *form;
}

} // namespace dravenholt::testing
