#pragma once

#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeEventPump.h"
#include "fakes/FakeJournal.h"
#include "fakes/FakePointerPosition.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeRunRecords.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSleeper.h"
#include "fakes/RecordingAutomation.h"
#include "helpers/NativeFileSystem.h"
#include "platform/Latin1CodePage.h"
#include "window/MainWindow.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace dravenholt::testing {

// The real window on fakes of the outside services, with a program folder of its own.
struct FormFixture {
    FakeSettingsStore settings;
    FakeDialogs dialogs;
    NativeFileSystem fileSystem;
    Latin1CodePage codePage;
    FakeDesktop desktop;
    FakeEventPump events;
    RecordingAutomation automation;
    FakePrinters printers;
    FakeJournal journal;
    FakeRunRecords records;
    FakeSleeper sleeper;
    FakePointerPosition pointer;
    // The pointer the window reads: the fake, unless a test gives the real one.
    PointerPosition* pointerInUse = nullptr;
    QTemporaryDir programFolder;
    std::unique_ptr<MainWindow> form;

    // Copies one of the files the build puts beside the program into this program folder.
    bool ShipFile(const QString& name);

    // Makes the window and starts it up as the program does: it is shown, and exposed, unless
    // its start-up asked to end.
    MainWindow& Open();

    template <typename T = QWidget> T* Control(const char* name) const
    {
        auto* control = form->findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }

    // The error box reports as "<statement>" and every other box as its text.
    QStringList Boxes() const { return dialogs.Lines(); }
};

} // namespace dravenholt::testing
