#include "helpers/NativeFileSystem.h"

#include <QTest>
#include <QUrl>

using namespace dravenholt;
using namespace dravenholt::testing;

// What the file system port tells the logic about paths, asked of the system the test runs on:
// the separator, which paths are roots, the limits of names and paths in the system's own
// units, and the path a dropped file's address names. Each system has its rows; both run
// against the real adapter (the Windows one under wine).
class PathFactsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void form();
    void roots_data();
    void roots();
    void addresses_data();
    void addresses();
    void limits_data();
    void limits();

private:
    NativeFileSystem m_fileSystem;
};

void PathFactsTest::form()
{
    const PathForm form = m_fileSystem.Form();
#ifdef Q_OS_WIN
    QCOMPARE(form.separator, QLatin1Char('\\'));
    QVERIFY(form.networkPaths);
#else
    QCOMPARE(form.separator, QLatin1Char('/'));
    QVERIFY(!form.networkPaths);
#endif
}

void PathFactsTest::roots_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("root");
    QTest::newRow("empty") << QString() << false;
#ifdef Q_OS_WIN
    QTest::newRow("drive root") << QStringLiteral("C:\\") << true;
    QTest::newRow("drive root with a slash") << QStringLiteral("c:/") << true;
    QTest::newRow("drive root, doubled") << QStringLiteral("D:\\\\") << true;
    QTest::newRow("a drive alone is its current folder") << QStringLiteral("C:") << false;
    QTest::newRow("a folder on the drive") << QStringLiteral("C:\\Users") << false;
    QTest::newRow("the current drive's root") << QStringLiteral("\\") << true;
    QTest::newRow("network share") << QStringLiteral("\\\\server\\share") << true;
    QTest::newRow("network share, separator after")
        << QStringLiteral("\\\\server\\share\\") << true;
    QTest::newRow("network share with slashes") << QStringLiteral("//server/share/") << true;
    QTest::newRow("a folder in a share") << QStringLiteral("\\\\server\\share\\May") << false;
    QTest::newRow("a server alone") << QStringLiteral("\\\\server") << false;
    QTest::newRow("a server and a separator") << QStringLiteral("\\\\server\\") << false;
#else
    QTest::newRow("root") << QStringLiteral("/") << true;
    QTest::newRow("root, doubled") << QStringLiteral("//") << true;
    QTest::newRow("a folder") << QStringLiteral("/home") << false;
    QTest::newRow("a drive root is a name here") << QStringLiteral("C:\\") << false;
#endif
}

void PathFactsTest::roots()
{
    QFETCH(QString, path);
    QFETCH(bool, root);
    QCOMPARE(m_fileSystem.IsRoot(path), root);
}

void PathFactsTest::addresses_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("path");
    QTest::newRow("not a local file")
        << QUrl(QStringLiteral("https://example.org/a.ods")) << QString();
#ifdef Q_OS_WIN
    QTest::newRow("a file on a drive")
        << QUrl(QStringLiteral("file:///C:/Users/me/Sales%202020%20%231.ods"))
        << QStringLiteral("C:\\Users\\me\\Sales 2020 #1.ods");
    QTest::newRow("a drive root") << QUrl(QStringLiteral("file:///C:/")) << QStringLiteral("C:\\");
    QTest::newRow("a network folder") << QUrl(QStringLiteral("file://server/share/May/a.ods"))
                                      << QStringLiteral("\\\\server\\share\\May\\a.ods");
#else
    QTest::newRow("a file") << QUrl(QStringLiteral("file:///d/Sales%202020%20%231.ods"))
                            << QStringLiteral("/d/Sales 2020 #1.ods");
    QTest::newRow("the root") << QUrl(QStringLiteral("file:///")) << QStringLiteral("/");
    QTest::newRow("a backslash is a letter")
        << QUrl(QStringLiteral("file:///d/a%5Cb.ods")) << QStringLiteral("/d/a\\b.ods");
#endif
}

void PathFactsTest::addresses()
{
    QFETCH(QUrl, url);
    QFETCH(QString, path);
    QCOMPARE(m_fileSystem.PathOfUrl(url), path);
}

void PathFactsTest::limits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nameFits");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("folderFits");
    const QString ascii255(255, QLatin1Char('a'));
    const QString umlauts128(128, QChar(0xFC)); // ü: two bytes in UTF-8, one unit in UTF-16
#ifdef Q_OS_WIN
    // UTF-16 units, and the long form's paths beyond MAX_PATH.
    QTest::newRow("255 letters") << ascii255 << true << QStringLiteral("C:\\") + ascii255 << true;
    QTest::newRow("256 letters") << ascii255 + QLatin1Char('a') << false
                                 << QStringLiteral("C:\\") + QString(32000, QLatin1Char('a'))
                                 << true;
    QTest::newRow("255 umlauts") << QString(255, QChar(0xFC)) << true
                                 << QStringLiteral("C:\\") + QString(33000, QLatin1Char('a'))
                                 << false;
#else
    // Bytes of the locale's encoding (UTF-8): PATH_MAX and NAME_MAX.
    QTest::newRow("255 letters") << ascii255 << true
                                 << QLatin1Char('/') + QString(4094, QLatin1Char('a')) << true;
    QTest::newRow("256 letters") << ascii255 + QLatin1Char('a') << false
                                 << QLatin1Char('/') + QString(4095, QLatin1Char('a')) << false;
    QTest::newRow("128 umlauts are 256 bytes")
        << umlauts128 << false << QLatin1Char('/') + QString(2048, QChar(0xFC)) << false;
    QTest::newRow("127 umlauts are 254 bytes")
        << umlauts128.left(127) << true << QLatin1Char('/') + QString(2047, QChar(0xFC)) << true;
#endif
}

void PathFactsTest::limits()
{
    QFETCH(QString, name);
    QFETCH(bool, nameFits);
    QFETCH(QString, folder);
    QFETCH(bool, folderFits);
    QCOMPARE(m_fileSystem.FitsNameLimit(name), nameFits);
    QCOMPARE(m_fileSystem.FitsPathLimit(folder), folderFits);
}

QTEST_GUILESS_MAIN(PathFactsTest)
#include "test_path_facts.moc"
