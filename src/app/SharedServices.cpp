#include "SharedServices.h"

#include "platform/state/StateFolder.h"
#include "shell/Settings.h"

#include <utility>

namespace dravenholt {

SharedServices::SharedServices(const QString& settingsLocation, QString folder)
    : programFolder(std::move(folder))
    , settings(settingsLocation, Settings::SectionName())
    , slot(UserStateFolder())
    , records(slot.Folder() + QStringLiteral("/runs"))
{
}

MainWindowServices SharedServices::ForWindow(Dialogs& shownDialogs, FileSystem& fileSystem,
                                             const CodePage& codePage, Automation& automation,
                                             Printers& printers)
{
    return {settings, shownDialogs, fileSystem, codePage, desktop, events,       automation,
            printers, journal,      records,    sleeper,  pointer, programFolder};
}

} // namespace dravenholt
