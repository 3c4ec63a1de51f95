#include "shell/PathText.h"

#include <QTest>

using namespace dravenholt;

Q_DECLARE_METATYPE(dravenholt::PathForm)

namespace {

const PathForm Linux{QLatin1Char('/'), false};
const PathForm Windows{QLatin1Char('\\'), true};

} // namespace

// The path texts the add commands build, as each system writes paths.
class PathTextTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void collapse_data();
    void collapse();
    void fileName_data();
    void fileName();
};

void PathTextTest::collapse_data()
{
    QTest::addColumn<PathForm>("form");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("collapsed");
    QTest::newRow("join") << Linux << QStringLiteral("/home/u//a.ods")
                          << QStringLiteral("/home/u/a.ods");
    QTest::newRow("root join") << Linux << QStringLiteral("///a.ods") << QStringLiteral("/a.ods");
    QTest::newRow("three in the middle become two")
        << Linux << QStringLiteral("/a///b") << QStringLiteral("/a//b");
    QTest::newRow("relative") << Linux << QStringLiteral("a//b") << QStringLiteral("a/b");
    QTest::newRow("only separators") << Linux << QStringLiteral("////") << QStringLiteral("/");
    QTest::newRow("empty") << Linux << QString() << QString();
    QTest::newRow("a backslash is a letter")
        << Linux << QStringLiteral("/d/a\\\\b") << QStringLiteral("/d/a\\\\b");

    QTest::newRow("Windows: join") << Windows << QStringLiteral("C:\\Users\\me\\\\a.ods")
                                   << QStringLiteral("C:\\Users\\me\\a.ods");
    QTest::newRow("Windows: drive root join")
        << Windows << QStringLiteral("C:\\\\a.ods") << QStringLiteral("C:\\a.ods");
    QTest::newRow("Windows: three become two")
        << Windows << QStringLiteral("C:\\a\\\\\\b") << QStringLiteral("C:\\a\\\\b");
    QTest::newRow("Windows: a network path keeps its two")
        << Windows << QStringLiteral("\\\\server\\share\\May\\\\a.ods")
        << QStringLiteral("\\\\server\\share\\May\\a.ods");
    QTest::newRow("Windows: one leading separator gains a second")
        << Windows << QStringLiteral("\\a.ods") << QStringLiteral("\\\\a.ods");
    QTest::newRow("Windows: a run at the start becomes two")
        << Windows << QStringLiteral("\\\\\\\\server\\a") << QStringLiteral("\\\\server\\a");
    QTest::newRow("Windows: only separators")
        << Windows << QStringLiteral("\\\\\\\\\\") << QStringLiteral("\\\\");
    QTest::newRow("Windows: empty") << Windows << QString() << QString();
    QTest::newRow("Windows: a slash is no separator")
        << Windows << QStringLiteral("C:/a//b") << QStringLiteral("C:/a//b");
}

void PathTextTest::collapse()
{
    QFETCH(PathForm, form);
    QFETCH(QString, path);
    QFETCH(QString, collapsed);
    QCOMPARE(CollapseSeparators(path, form), collapsed);
}

void PathTextTest::fileName_data()
{
    QTest::addColumn<PathForm>("form");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("ordinary") << Linux << QStringLiteral("/data/Sales 2020.ods")
                              << QStringLiteral("Sales 2020.ods");
    QTest::newRow("no separator") << Linux << QStringLiteral("Sales.ods")
                                  << QStringLiteral("Sales.ods");
    QTest::newRow("trailing separator") << Linux << QStringLiteral("/data/") << QString();
    QTest::newRow("percent in name")
        << Linux << QStringLiteral("/d/100%p done.ods") << QStringLiteral("100%p done.ods");
    QTest::newRow("a backslash in a name")
        << Linux << QStringLiteral("/d/a\\b.ods") << QStringLiteral("a\\b.ods");
    QTest::newRow("Windows: after the last backslash")
        << Windows << QStringLiteral("C:\\Users\\me\\Sales 2020.ods")
        << QStringLiteral("Sales 2020.ods");
    QTest::newRow("Windows: at a drive root")
        << Windows << QStringLiteral("C:\\a.ods") << QStringLiteral("a.ods");
    QTest::newRow("Windows: in a network folder")
        << Windows << QStringLiteral("\\\\server\\share\\a.ods") << QStringLiteral("a.ods");
}

void PathTextTest::fileName()
{
    QFETCH(PathForm, form);
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNameOf(path, form), name);
}

QTEST_GUILESS_MAIN(PathTextTest)
#include "test_path_text.moc"
