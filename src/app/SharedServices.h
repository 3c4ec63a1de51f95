#pragma once

#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPointerPosition.h"
#include "platform/qtcore/QtSettingsStore.h"
#include "platform/qtcore/QtSleeper.h"
#include "platform/state/CopySlot.h"
#include "platform/state/StateFileJournal.h"
#include "platform/state/StateFolderRunRecords.h"
#include "window/MainWindow.h"

namespace dravenholt {

// The adapters the program runs with on every system: Qt's boxes, desktop, events, pointer and
// sleeper, the settings store, and the running copy's slot in the user's state folder with its
// record of the default printer it switched and its run records. Each system's RealServices
// holds one and adds its own file system, code page, printers and office.
struct SharedServices {
    // settingsLocation: where the settings store keeps its values on this system; folder: the
    // program's folder, as the list shows it.
    SharedServices(const QString& settingsLocation, QString folder);

    // The services for the window, with the system's own adapters.
    MainWindowServices ForWindow(Dialogs& shownDialogs, FileSystem& fileSystem,
                                 const CodePage& codePage, Automation& automation,
                                 Printers& printers);

    QString programFolder;
    QtSettingsStore settings;
    QtEventPump events;
    QtDialogs dialogs{&events};
    QtDesktop desktop;
    QtSleeper sleeper;
    QtPointerPosition pointer;
    CopySlot slot;
    StateFileJournal journal{slot};
    StateFolderRunRecords records;
};

} // namespace dravenholt
