// A second running copy's view of the settings: "read KEY" prints the value (exit 3 when the key
// is missing), "write KEY VALUE" stores it.
#include "platform/qtcore/QtSettingsStore.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QTextStream>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
    using namespace dravenholt;
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
#ifdef Q_OS_WIN
    const QString location = QtSettingsStore::RegistryKey(Settings::ApplicationName());
#else
    const QString location = QtSettingsStore::ConfigFile(Settings::ApplicationName());
#endif
    QtSettingsStore store(location, Settings::SectionName());
    if (args.size() == 3 && args[1] == QStringLiteral("read")) {
        const auto value = store.Value(args[2]);
        if (!value)
            return 3;
#ifdef Q_OS_WIN
        _setmode(_fileno(stdout), _O_BINARY); // the value's line breaks as they are
#endif
        QTextStream(stdout) << *value;
        return 0;
    }
    if (args.size() == 4 && args[1] == QStringLiteral("write")) {
        store.SetValue(args[2], args[3]);
        return 0;
    }
    return 2;
}
