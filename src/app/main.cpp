#include "platform/cups/CupsPrinters.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/QuitOnTermination.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPointerPosition.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtSleeper.h"
#include "platform/uno/ModuleAutomation.h"
#include "shell/Settings.h"
#include "shell/window/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace dravenholt;

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("dravenholt"));
    QuitOnTerminationSignals();

    QtSettingsStore settings(Settings::ApplicationName(), Settings::SectionName());
    QtDialogs dialogs;
    PosixFileSystem fileSystem;
    QtDesktop desktop;
    QtEventPump events;
    QtSleeper sleeper;
    CupsPrinters printers;
    QtPointerPosition pointer;

    // The office follows the CUPS default: it is restarted when that moved since it started.
    const QString programFolder = QCoreApplication::applicationDirPath();
    UnoOptions office = DefaultUnoOptions();
    office.systemDefaultPrinter = [&printers] {
        try {
            return printers.DefaultPrinter();
        } catch (...) {
            return QString();
        }
    };
    ModuleAutomation automation(programFolder + QStringLiteral("/dravenholt-uno.so"), office);

    Form1 form({settings, dialogs, fileSystem, desktop, events, automation, printers, sleeper,
                pointer, programFolder});
    form.Form_Load();
    if (form.EndRequested())
        return 0;
    form.show();
    return QApplication::exec();
}
