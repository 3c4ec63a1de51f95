/*
 * Compares texts on screen with fixed expectations while a German Qt translation is installed.
 * initTestCase checks the language, installs the translation and then opens the window, and the
 * rest relies on that order. The two data functions build button boxes and file choosers and copy
 * their texts into rows, and the two test functions compare row by row. One fixture serves the
 * whole run, which works because the tests just read from it.
 */
#include "helpers/FormFixture.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtTranslations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>

using namespace dravenholt;
using namespace dravenholt::testing;

// Run with the desktop's language German (LANGUAGE and LANG, as a German session sets them):
// Qt's own buttons and file chooser speak it once the program has installed Qt's translations,
// and the program's own texts stay exactly as they are.
class QtTranslationsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void qtTexts_data();
    void qtTexts();
    void programTexts_data();
    void programTexts();

private:
    // Removes the & that marks a shortcut key, so that "&Ja" compares equal to "Ja".
    static QString WithoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

    FormFixture m_fixture;
};

void QtTranslationsTest::initTestCase()
{
    // The first language in the list decides. value(0) gives an empty string for an empty list, so
    // that case fails with the message instead of reading past the end.
    QVERIFY2(QLocale().uiLanguages().value(0).startsWith(QStringLiteral("de")),
             qPrintable(QStringLiteral("the test runs with a German desktop, but Qt reads %1 from "
                                       "LANGUAGE/LANG")
                            .arg(QLocale().uiLanguages().join(QLatin1Char(',')))));
    // Must come before the window and the dialogs are built, since they take their texts from Qt
    // as they are created. A failure here makes Qt Test skip the tests.
    QVERIFY2(InstallQtTranslations(),
             qPrintable(QStringLiteral("no German Qt translation (qtbase_de.qm) in %1: "
                                       "qt6-translations-l10n is not installed")
                            .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath))));
    m_fixture.Open();
}

void QtTranslationsTest::qtTexts_data()
{
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("expected");

    // The box is gone when this function returns; the rows keep copies of its texts, not the
    // buttons.
    QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    QTest::newRow("a box's Open") << box.button(QDialogButtonBox::Open)->text()
                                  << QStringLiteral("Öffnen");
    QTest::newRow("a box's Cancel")
        << box.button(QDialogButtonBox::Cancel)->text() << QStringLiteral("Abbrechen");
    QTest::newRow("a box's Yes") << box.button(QDialogButtonBox::Yes)->text()
                                 << QStringLiteral("Ja");
    QTest::newRow("a box's No") << box.button(QDialogButtonBox::No)->text()
                                << QStringLiteral("Nein");

    // The chooser the program opens for "Add Calc File(s)".
    const auto chooser = QtDialogs::BuildFileDialog(QStringLiteral("Select Calc File(s)"),
                                                    QStringLiteral("Calc Files|*.ods"));
    // The buttons can be found as child widgets because Qt draws this chooser itself; a chooser of
    // the desktop's would have none.
    auto* buttons = chooser->findChild<QDialogButtonBox*>();
    QVERIFY2(buttons, "the file chooser has no button box: it is not Qt's own chooser");
    QTest::newRow("the chooser's Open")
        << buttons->button(QDialogButtonBox::Open)->text() << QStringLiteral("Öffnen");
    QTest::newRow("the chooser's Cancel")
        << buttons->button(QDialogButtonBox::Cancel)->text() << QStringLiteral("Abbrechen");
    QTest::newRow("the chooser's name label")
        << chooser->labelText(QFileDialog::FileName) << QStringLiteral("Dateiname:");
}

void QtTranslationsTest::qtTexts()
{
    QFETCH(QString, seen);
    QFETCH(QString, expected);
    // Qt's texts may carry a shortcut mark that depends on the translation, so it is dropped
    // before comparing.
    QCOMPARE(WithoutMnemonic(seen), expected);
}

void QtTranslationsTest::programTexts_data()
{
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the window's title")
        << m_fixture.form->windowTitle() << QStringLiteral("Dravenholt");
    const std::pair<const char*, const char*> buttons[] = {
        {"PushButton1", "Add Calc File(s)"}, {"PushButton4", "Add All Calc Files In Folder"},
        {"PushButton6", "Clear List"},       {"PushButton7", "Load Sample/Example Files"},
        {"PushButton2", "Start Printing"},
    };
    // Rows are named after the control, so a failure says which button is wrong.
    for (const auto& [name, text] : buttons)
        QTest::newRow(name) << m_fixture.Control<QPushButton>(name)->text()
                            << QString::fromLatin1(text);

    // Built with the translation active, to show that the title and filter passed in come out
    // unchanged.
    const auto chooser = QtDialogs::BuildFileDialog(QStringLiteral("Select Calc File(s)"),
                                                    QStringLiteral("Calc Files|*.ods"));
    QTest::newRow("the chooser's title")
        << chooser->windowTitle() << QStringLiteral("Select Calc File(s)");
    // The text before the bar is the name shown and the part after it is the pattern. The chooser
    // lists the name alone, and joining the filters would reveal a second one.
    QTest::newRow("the chooser's filter")
        << chooser->nameFilters().join(QLatin1Char('|')) << QStringLiteral("Calc Files");
}

void QtTranslationsTest::programTexts()
{
    QFETCH(QString, seen);
    QFETCH(QString, expected);
    // Compared as they are: even an added shortcut mark would count as a change to the program's
    // texts.
    QCOMPARE(seen, expected);
}

QTEST_MAIN(QtTranslationsTest)
#include "test_qt_translations.moc"
