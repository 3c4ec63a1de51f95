#include "RealServices.h"
#include "platform/posix/QuitOnTermination.h"
#include "shell/window/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace dravenholt;

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("dravenholt"));

    RealServices services(QCoreApplication::applicationDirPath());
    Form1 form(services.ForWindow());
    // A termination signal ends the program as closing the window does, even while a box is
    // open, during start-up too.
    QuitOnTerminationSignals([&] {
        services.RealDialogs().EndAll();
        form.close();
    });
    form.Form_Load();
    if (form.EndRequested())
        return 0;
    form.show();
    return QApplication::exec();
}
