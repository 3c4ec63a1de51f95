#include "shell/ApplicationTitle.h"

#include <QTest>

using namespace dravenholt;

class ApplicationTitleTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shorten_data();
    void shorten();
    void productName() { QCOMPARE(ApplicationTitle().Text(), QStringLiteral("Dravenholt")); }
};

void ApplicationTitleTest::shorten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");

    const QString forty = QStringLiteral("Abcdefghi Abcdefghi Abcdefghi Abcdefghij");
    QTest::newRow("product") << QStringLiteral("Dravenholt") << QStringLiteral("Dravenholt");
    QTest::newRow("40 characters unchanged") << forty << forty;
    // Six words, 45 characters; the first five take 36.
    QTest::newRow("45 characters of six words")
        << QStringLiteral("Alpha Bravo Charlie Delta Echoes1234 Golfiers")
        << QStringLiteral("Alpha Bravo Charlie Delta Echoes1234");
    QTest::newRow("several words dropped")
        << QStringLiteral("Printing Stacks Of Spreadsheets Made Simple For Everyone")
        << QStringLiteral("Printing Stacks Of Spreadsheets Made");
    QTest::newRow("one long word cut hard")
        << QString(45, QLatin1Char('x')) << QString(40, QLatin1Char('x'));
    QTest::newRow("empty") << QString() << QString();
}

void ApplicationTitleTest::shorten()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle::Shorten(name), title);
}

QTEST_GUILESS_MAIN(ApplicationTitleTest)
#include "test_application_title.moc"
