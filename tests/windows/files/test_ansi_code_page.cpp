#include "platform/win32/AnsiCodePage.h"
#include "shell/Scramble.h"

#include <QSet>
#include <QTest>

#include <windows.h>

using namespace dravenholt;

// The system's ANSI code page as the stored sample list uses it, under wine's own: every code
// has a character of its own and comes back from it, the characters are the page's (on a
// Western system code 128 is "€", not the control character U+0080), and a scrambled list reads
// back whole.
class AnsiCodePageTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyCodeComesBack();
    void charactersAreThePagesOwn();
    void storedListReadsBack();

private:
    AnsiCodePage m_codePage;
};

void AnsiCodePageTest::everyCodeComesBack()
{
    QSet<char16_t> seen;
    for (int code = 1; code < 256; ++code) {
        const QChar character = m_codePage.CharacterOf(uchar(code));
        QVERIFY2(!seen.contains(character.unicode()),
                 qPrintable(QStringLiteral("code %1 shares U+%2 with another code")
                                .arg(code)
                                .arg(character.unicode(), 4, 16, QLatin1Char('0'))));
        seen.insert(character.unicode());
        QCOMPARE(m_codePage.CodeOf(character), std::optional<uchar>(uchar(code)));
    }
    QCOMPARE(m_codePage.CodeOf(QChar(u'\u263A')), std::nullopt);
}

void AnsiCodePageTest::charactersAreThePagesOwn()
{
    const UINT page = ::GetACP();
    QVERIFY2(page == 1252, qPrintable(QStringLiteral("the test's prefix runs with code page %1, "
                                                     "not the Western 1252")
                                          .arg(page)));
    QCOMPARE(m_codePage.CharacterOf(0x41), QChar(u'A'));
    QCOMPARE(m_codePage.CharacterOf(0x80), QChar(u'\u20AC'));
    QCOMPARE(m_codePage.CharacterOf(0x9F), QChar(u'\u0178'));
    QCOMPARE(m_codePage.CharacterOf(0xE9), QChar(u'\u00E9'));
    // No code of the page's own stands for a C1 control character.
    int controls = 0;
    for (int code = 0x80; code <= 0x9F; ++code) {
        const char16_t unicode = m_codePage.CharacterOf(uchar(code)).unicode();
        controls += unicode >= 0x80 && unicode <= 0x9F;
    }
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are gaps of 1252, which Windows reads as the controls.
    QVERIFY2(controls <= 5, qPrintable(QString::number(controls)));
}

void AnsiCodePageTest::storedListReadsBack()
{
    const QString list = QStringLiteral("C:\\Program Files\\Dravenholt\\Samples\\Invoice 1047.ods|"
                                        "C:\\Users\\Jürgen\\Отчёты\\表格 ✓.ods");
    const QString stored = ScrambleText(list, SampleKey(), m_codePage);
    QCOMPARE(UnscrambleText(stored, SampleKey(), m_codePage), list);
    // "abc" is stored as it always was; a sum in 128 to 159 gives the page's character.
    QCOMPARE(ScrambleText(QStringLiteral("abc"), SampleKey(), m_codePage),
             QStringLiteral("\u00D2\u00D7\u00CC"));
    // "\x0F" + "q" (15 + 113) is 128.
    QCOMPARE(ScrambleText(QStringLiteral("\x0F"), SampleKey(), m_codePage),
             QStringLiteral("\u20AC"));
}

QTEST_GUILESS_MAIN(AnsiCodePageTest)
#include "test_ansi_code_page.moc"
