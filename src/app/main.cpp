#include "platform/posix/PosixFileSystem.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSettingsStore.h"
#include "shell/Settings.h"
#include "shell/window/Form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    using namespace dravenholt;

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("dravenholt"));

    QtSettingsStore settings(Settings::ApplicationName(), Settings::SectionName());
    QtDialogs dialogs;
    PosixFileSystem fileSystem;
    QtDesktop desktop;
    QtEventPump events;

    Form1 form(
        {settings, dialogs, fileSystem, desktop, events, QCoreApplication::applicationDirPath()});
    form.Form_Load();
    form.show();
    return QApplication::exec();
}
