#include "fakes/FakeComboBox.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeSettingsStore.h"
#include "platform/Failure.h"
#include "printing/PrinterList.h"
#include "printing/UserDefaultPrinter.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"
#include "shell/Settings.h"

#include <QTest>

using namespace dravenholt;

class PrinterListTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadPrinterList_data();
    void loadPrinterList();
    void unreadableDefaultLeavesListEmpty();
    void storedPosition_data();
    void storedPosition();
    void getAndSetDefault();
};

void PrinterListTest::loadPrinterList_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("stored"); // "<missing>" for no key
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("afterwards"); // the setting after loading

    const QStringList three{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                            QStringLiteral("Gamma")};
    const QString missing = QStringLiteral("<missing>");
    // Choosing the default by name is a choice like any other: its position is stored.
    QTest::newRow("no key: the default by name")
        << three << missing << 1 << false << QStringLiteral("1");
    QTest::newRow("empty value: the default by name")
        << three << QString() << 1 << false << QStringLiteral("1");
    QTest::newRow("key 2, three printers")
        << three << QStringLiteral("2") << 2 << false << QStringLiteral("2");
    QTest::newRow("key 2, two printers")
        << three.mid(0, 2) << QStringLiteral("2") << -1 << true << QStringLiteral("2");
    QTest::newRow("key -1: nothing chosen")
        << three << QStringLiteral("-1") << -1 << false << QStringLiteral("-1");
    QTest::newRow("key -2") << three << QStringLiteral("-2") << -1 << true << QStringLiteral("-2");
    QTest::newRow("not a number") << three << QStringLiteral("abc") << -1 << true
                                  << QStringLiteral("abc");
    QTest::newRow("no printers at all")
        << QStringList() << QStringLiteral("1") << -1 << false << QStringLiteral("1");
}

void PrinterListTest::loadPrinterList()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, stored);
    QFETCH(int, selected);
    QFETCH(bool, fails);
    QFETCH(QString, afterwards);

    FakePrinters printers;
    printers.installed = installed;
    printers.defaultPrinter = QStringLiteral("Beta");
    FakeSettingsStore store;
    if (stored != QStringLiteral("<missing>"))
        store.values.insert(QStringLiteral("Combo1"), stored);
    Settings settings(store);
    FakeComboBox combo;
    combo.onClick = [&] { RememberChosenPrinter(combo, settings); };

    bool failed = false;
    try {
        LoadPrinterList(printers, combo, settings);
    } catch (const Failure&) {
        failed = true;
    }
    QCOMPARE(failed, fails);
    QCOMPARE(combo.items, installed);
    QCOMPARE(combo.selected, selected);
    QCOMPARE(settings.ReadSetting(QStringLiteral("Combo1"), QStringLiteral("<missing>")),
             afterwards);
}

void PrinterListTest::unreadableDefaultLeavesListEmpty()
{
    FakePrinters printers;
    printers.installed = {QStringLiteral("Alpha")};
    printers.unreachable = true;
    FakeSettingsStore store;
    Settings settings(store);
    FakeComboBox combo;
    QVERIFY_THROWS_EXCEPTION(Failure, LoadPrinterList(printers, combo, settings));
    QCOMPARE(combo.Count(), 0);
}

void PrinterListTest::storedPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("failure");
    QTest::newRow("2") << QStringLiteral("2") << 2 << 0;
    QTest::newRow("blanks") << QStringLiteral(" 3 ") << 3 << 0;
    QTest::newRow("-1") << QStringLiteral("-1") << -1 << 0;
    QTest::newRow("half to even") << QStringLiteral("2.5") << 2 << 0;
    QTest::newRow("text") << QStringLiteral("two") << 0 << int(FailureCode::TypeMismatch);
    QTest::newRow("too big") << QStringLiteral("40000") << 0 << 6;
}

void PrinterListTest::storedPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, failure);
    try {
        QCOMPARE(int(StoredPosition(text)), position);
        QCOMPARE(failure, 0);
    } catch (const Failure& raised) {
        QCOMPARE(raised.code(), failure);
    }
}

void PrinterListTest::getAndSetDefault()
{
    FakePrinters printers;
    printers.installed = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    printers.defaultPrinter = QStringLiteral("Alpha");
    FakeDialogs dialogs;
    ApplicationTitle title;
    ErrorReport report(dialogs, title);

    QCOMPARE(ReadUserDefault(printers, report), std::optional(QStringLiteral("Alpha")));
    MakeUserDefault(printers, QString());
    MakeUserDefault(printers, QStringLiteral("Nowhere"));
    QCOMPARE(printers.defaultPrinter, QStringLiteral("Alpha"));
    MakeUserDefault(printers, QStringLiteral("Beta"));
    QCOMPARE(printers.defaultPrinter, QStringLiteral("Beta"));
    QVERIFY(dialogs.messages.isEmpty());

    printers.defaultUnreadable = true;
    // Unread is not "none": nothing is known of the default.
    QCOMPARE(ReadUserDefault(printers, report), std::nullopt);
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages.first().text.endsWith(QStringLiteral(
        "\r\nHas occured in modPrinters.GetDefaultPrinter\r\nPlease contact Technical Support")));
}

QTEST_GUILESS_MAIN(PrinterListTest)
#include "test_printer_list.moc"
