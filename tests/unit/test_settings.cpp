#include "platform/Failure.h"
#include "platform/qtcore/QtSettingsStore.h"
#include "shell/Settings.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dravenholt;

class SettingsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void missingAndEmptyStayDistinct();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void storedWhereExpected();
    void anotherCopySeesWritesAtOnce();
    void readsSeeAnotherCopysWrites();
    void refusedWriteFails();

private:
    static QString RegistryKey()
    {
        return QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Kestrivel");
    }
    QString Probe(const QStringList& arguments, int* exitCode = nullptr) const;

    QTemporaryDir m_home;
    // Made once the test's home is set, where the program's services put it at start-up.
    std::unique_ptr<QtSettingsStore> m_store;
};

void SettingsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Before the first QSettings: the store then lives in the test's own folder, for both copies.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
#ifdef Q_OS_WIN
    // The registry has no folder of the test's own: the Windows tests run in the build's own
    // wine prefix, where the key holds nothing but what tests wrote.
    QSettings(RegistryKey(), QSettings::NativeFormat).remove(QString());
    const QString location = QtSettingsStore::RegistryKey(Settings::ApplicationName());
#else
    const QString location = QtSettingsStore::ConfigFile(Settings::ApplicationName());
#endif
    m_store = std::make_unique<QtSettingsStore>(location, Settings::SectionName());
}

QString SettingsTest::Probe(const QStringList& arguments, int* exitCode) const
{
    QProcess probe;
    probe.start(qEnvironmentVariable("DRAVENHOLT_TEST_HELPERS") + QStringLiteral("/settings_probe"),
                arguments);
    if (!probe.waitForFinished(30000))
        return QStringLiteral("<probe did not finish>");
    if (exitCode)
        *exitCode = probe.exitCode();
    return QString::fromUtf8(probe.readAllStandardOutput());
}

void SettingsTest::missingAndEmptyStayDistinct()
{
    Settings settings(*m_store);
    QCOMPARE(settings.ReadSetting(QStringLiteral("Extension"), QStringLiteral("ods")),
             QStringLiteral("ods"));
    settings.WriteSetting(QStringLiteral("Snapshot"), QString());
    QCOMPARE(settings.ReadSetting(QStringLiteral("Snapshot"), QStringLiteral("default")),
             QString());
    QVERIFY(m_store->Value(QStringLiteral("Snapshot")).has_value());
    QVERIFY(!m_store->Value(QStringLiteral("Never")).has_value());
}

void SettingsTest::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("position") << QStringLiteral("2");
    QTest::newRow("commas and equals") << QStringLiteral("a,b=c;d");
    QTest::newRow("path with spaces") << QStringLiteral("/home/u/My Files/Sales #3.ods");
    QTest::newRow("non-ASCII") << QStringLiteral("/home/u/Отчёты/Grüße.ods");
    QTest::newRow("quotes and backslashes") << QStringLiteral("\"a\\b\" [x]");
    QString low;
    for (char16_t c = 1; c <= 0xFF; ++c)
        low.append(QChar(c));
    QTest::newRow("every code 1 to 255") << low;
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  ods  ");
}

void SettingsTest::valuesRoundTrip()
{
    QFETCH(QString, value);
    m_store->SetValue(QStringLiteral("RoundTrip"), value);
    QCOMPARE(m_store->Value(QStringLiteral("RoundTrip")).value_or(QStringLiteral("<missing>")),
             value);
    QCOMPARE(Probe({QStringLiteral("read"), QStringLiteral("RoundTrip")}), value);
}

void SettingsTest::storedWhereExpected()
{
    m_store->SetValue(QStringLiteral("LastFolder"), QStringLiteral("/tmp/x"));
#ifdef Q_OS_WIN
    // Where values stored by application and section live on Windows.
    QSettings registry(RegistryKey(), QSettings::NativeFormat);
    QCOMPARE(registry.value(QStringLiteral("Dravenholt/LastFolder")).toString(),
             QStringLiteral("/tmp/x"));
    return;
#endif
    const QString file = m_home.filePath(QStringLiteral("config/Kestrivel.conf"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Dravenholt/LastFolder")).toString(),
             QStringLiteral("/tmp/x"));
}

void SettingsTest::anotherCopySeesWritesAtOnce()
{
    m_store->SetValue(QStringLiteral("Combo1"), QStringLiteral("1"));
    QCOMPARE(Probe({QStringLiteral("read"), QStringLiteral("Combo1")}), QStringLiteral("1"));
    int exitCode = -1;
    Probe({QStringLiteral("read"), QStringLiteral("Missing")}, &exitCode);
    QCOMPARE(exitCode, 3);
}

void SettingsTest::readsSeeAnotherCopysWrites()
{
    m_store->SetValue(QStringLiteral("Extension"), QStringLiteral("ods"));
    QCOMPARE(m_store->Value(QStringLiteral("Extension")).value_or(QString()),
             QStringLiteral("ods"));
    // Same length, so only a read that goes to the store sees the change.
    Probe({QStringLiteral("write"), QStringLiteral("Extension"), QStringLiteral("xls")});
    QCOMPARE(m_store->Value(QStringLiteral("Extension")).value_or(QString()),
             QStringLiteral("xls"));
    Probe({QStringLiteral("write"), QStringLiteral("Brand new"), QString()});
    QCOMPARE(m_store->Value(QStringLiteral("Brand new")), std::optional<QString>(QString()));
}

void SettingsTest::refusedWriteFails()
{
#ifdef Q_OS_WIN
    QSKIP("a store that refuses writes is a file in the user's configuration folder on Linux");
#endif
    // A folder where the settings file should be refuses every write, even to root.
    QTemporaryDir blocked;
    QVERIFY(QDir(blocked.path()).mkpath(QStringLiteral("Kestrivel.conf")));
    QtSettingsStore store(blocked.filePath(QStringLiteral("Kestrivel.conf")),
                          Settings::SectionName());
    bool failed = false;
    try {
        store.SetValue(QStringLiteral("Combo1"), QStringLiteral("0"));
    } catch (const Failure& failure) {
        failed = true;
        QVERIFY(!failure.description().isEmpty());
    }
    QVERIFY(failed);
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
