#include "RealServices.h"
#include "platform/posix/QuitOnTermination.h"
#include "shell/window/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace dravenholt;

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("dravenholt"));
    QuitOnTerminationSignals();

    RealServices services(QCoreApplication::applicationDirPath());
    Form1 form(services.ForWindow());
    form.Form_Load();
    if (form.EndRequested())
        return 0;
    form.show();
    return QApplication::exec();
}
