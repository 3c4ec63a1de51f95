#include "QtSettingsStore.h"

#include "platform/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace dravenholt {

QString QtSettingsStore::ConfigFile(const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + application + QStringLiteral(".conf");
}

QString QtSettingsStore::RegistryKey(const QString& application)
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") +
           application;
}

QtSettingsStore::QtSettingsStore(QString location, QString section)
    : m_location(std::move(location))
    , m_section(std::move(section))
{
}

std::unique_ptr<QSettings> QtSettingsStore::Open() const
{
    return std::make_unique<QSettings>(m_location, QSettings::NativeFormat);
}

std::optional<QString> QtSettingsStore::Value(const QString& key) const noexcept
{
    const std::unique_ptr<QSettings> opened = Open();
    QSettings& store = *opened;
    store.sync(); // picks up what another running copy wrote meanwhile
    store.beginGroup(m_section);
    if (!store.contains(key))
        return std::nullopt;
    const QVariant value = store.value(key);
    // A hand-edited value with commas reads back as a list; the program only knows text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void QtSettingsStore::SetValue(const QString& key, const QString& value)
{
    const std::unique_ptr<QSettings> opened = Open();
    QSettings& store = *opened;
    store.beginGroup(m_section);
    store.setValue(key, value);
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Failure(
            FailureCode::PermissionDenied,
            QStringLiteral("The settings could not be saved to %1").arg(store.fileName()));
    // Where the store is a file (not the registry), it is the user's alone, whatever the umask.
    if (const QFileInfo file(store.fileName()); file.isFile() && !file.isSymbolicLink())
        QFile::setPermissions(file.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace dravenholt
