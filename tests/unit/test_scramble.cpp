#include "platform/Latin1CodePage.h"
#include "shell/Scramble.h"

#include <QTest>

using namespace dravenholt;

class ScrambleTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedForm_data();
    void storedForm();
    void roundTrip_data();
    void roundTrip();

private:
    Latin1CodePage m_codePage;
};

void ScrambleTest::storedForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // a+q = 97+113 = 210, b+u = 98+117 = 215, c+i = 99+105 = 204.
    QTest::newRow("ASCII as always stored")
        << QStringLiteral("abc") << QStringLiteral("\u00D2\u00D7\u00CC");
    // The ninth character takes the first key letter again.
    QTest::newRow("the key repeats")
        << QStringLiteral("aaaaaaaaa")
        << QStringLiteral("\u00D2\u00D6\u00CA\u00CD\u00CD\u00CE\u00C6\u00D3\u00D2");
    // Ë is C3 8B: 195+113 = 308 gives 53; 139+117 = 256 gives 1.
    QTest::newRow("a sum of 256 gives 1") << QStringLiteral("Ë") << QStringLiteral("5\u0001");
    QTest::newRow("empty") << QString() << QString();
}

void ScrambleTest::storedForm()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(ScrambleText(text, SampleKey(), m_codePage), stored);
    QCOMPARE(UnscrambleText(stored, SampleKey(), m_codePage), text);
    for (QChar c : ScrambleText(text, SampleKey(), m_codePage))
        QVERIFY(c.unicode() >= 1 && c.unicode() <= 255);
}

void ScrambleTest::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("sample list") << QStringLiteral(
        "/opt/dravenholt/Samples/Invoice 1047.ods|/opt/dravenholt/Samples/"
        "Sales Summary 2026.ods|/opt/dravenholt/Samples/.directory");
    QTest::newRow("non-ASCII paths")
        << QStringLiteral("/home/Jürgen/Отчёты/表格 ✓.ods|/tmp/naïve 😀.ods");
    QTest::newRow("every printable ASCII")
        << QStringLiteral(" !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~");
    QTest::newRow("longer than 32766 characters")
        << QString(40000, QLatin1Char('x')) + QStringLiteral("|/end.ods");
}

void ScrambleTest::roundTrip()
{
    QFETCH(QString, text);
    const QString stored = ScrambleText(text, SampleKey(), m_codePage);
    QVERIFY(stored != text);
    QCOMPARE(UnscrambleText(stored, SampleKey(), m_codePage), text);
}

QTEST_GUILESS_MAIN(ScrambleTest)
#include "test_scramble.moc"
