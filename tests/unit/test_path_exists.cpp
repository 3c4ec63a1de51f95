#include "platform/posix/PosixFileSystem.h"
#include "shell/PathExists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dravenholt;

class PathExistsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pathExists_data();
    void pathExists();

private:
    QTemporaryDir m_dir;
};

void PathExistsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Sub folder")));
    for (const char* name : {"plain.ods", "Sales #3 %20.ods", "Grüße.ods", ".hidden"}) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("missing target")),
                        m_dir.filePath(QStringLiteral("dangling"))));
}

void PathExistsTest::pathExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << QStringLiteral("plain.ods") << true;
    QTest::newRow("folder") << QStringLiteral("Sub folder") << true;
    QTest::newRow("odd characters") << QStringLiteral("Sales #3 %20.ods") << true;
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße.ods") << true;
    QTest::newRow("hidden") << QStringLiteral(".hidden") << true;
    QTest::newRow("missing") << QStringLiteral("nope.ods") << false;
    QTest::newRow("dangling link") << QStringLiteral("dangling") << false;
    QTest::newRow("empty") << QStringLiteral("<empty>") << false;
    QTest::newRow("NUL inside") << QStringLiteral("plain.ods<nul>x") << false;
}

void PathExistsTest::pathExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QString path = m_dir.filePath(name);
    if (name == QStringLiteral("<empty>"))
        path.clear();
    path.replace(QStringLiteral("<nul>"), QString(QChar(u'\0')));
    PosixFileSystem fileSystem;
    QCOMPARE(PathExists(fileSystem, path), exists);
}

QTEST_GUILESS_MAIN(PathExistsTest)
#include "test_path_exists.moc"
