#include "RealServices.h"
#include "platform/QuitOnTermination.h"
#include "platform/qt/QtTranslations.h"
#include "window/MainWindow.h"

#include <QApplication>

int main([[maybe_unused]] int argc, char* argv[])
{
    using namespace dravenholt;

    // The program has no command line: not even Qt's own options (-style, -stylesheet,
    // -platform, ...) are taken from it. The environment variables Qt reads still count.
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("dravenholt"));
    // Qt's buttons and file chooser in the desktop's language; a missing translation leaves them
    // in English, as before.
    InstallQtTranslations();

    RealServices services(QCoreApplication::applicationDirPath());
    MainWindow form(services.ForWindow());
    // A termination signal ends the program as closing the window does, even while a box is
    // open, during start-up too.
    QuitOnTerminationSignals([&] {
        services.EndDialogs();
        form.close();
    });
    form.StartUp();
    if (form.EndRequested())
        return 0;
    form.show();
    return QApplication::exec();
}
