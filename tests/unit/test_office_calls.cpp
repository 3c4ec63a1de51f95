#include "fakes/FakeDialogs.h"
#include "fakes/RecordingAutomation.h"
#include "fakes/RecordingObject.h"
#include "helpers/VariantText.h"
#include "platform/Failure.h"
#include "platform/automation/AutomationObject.h"
#include "printing/OfficeCalls.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QStringList>
#include <QTest>

#include <vector>

using namespace dravenholt;
using dravenholt::testing::DescribeVariant;

namespace {
// A property of an object the program made, by the name the office knows it by: the office
// matches names without regard to case.
Variant PropertyOf(const RecordingObject& object, const QString& name)
{
    for (auto it = object.properties.cbegin(); it != object.properties.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// Each property value among the objects as "Name=value", sorted: what the office is told,
// whatever the order the values were made in.
QStringList Properties(const std::vector<ObjectRef>& objects)
{
    QStringList properties;
    for (const ObjectRef& object : objects) {
        const auto* made = dynamic_cast<const RecordingObject*>(object.get());
        properties << (made
                           ? PropertyOf(*made, QStringLiteral("Name")).ToText() + QLatin1Char('=') +
                                 DescribeVariant(PropertyOf(*made, QStringLiteral("Value")))
                           : QStringLiteral("nothing"));
    }
    properties.sort();
    return properties;
}
} // namespace

class OfficeCallsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void documentsLoadHiddenReadOnlyAndInert();
    void printRequestIsOneCollatedCopyOutBeforeItReturns();
    void propertyValueWhenNoServiceManager();
    void callsOnMissingObjectsFail();
    void printWithoutFrameRequestsNothing();
    void printerTheOfficeDoesNotKnowFailsBeforePrinting();
    void documentUrl_data();
    void documentUrl();

private:
    // The calls of that member made so far, in order.
    QList<RecordedCall> CallsOf(const QString& member) const;

    RecordingAutomation m_automation;
    FakeDialogs m_dialogs;
    ApplicationTitle m_title;
    ErrorReport m_report{m_dialogs, m_title};
};

void OfficeCallsTest::init()
{
    m_automation.calls.clear();
    m_automation.refuseCreate = false;
    m_automation.unknownPrinters.clear();
    m_dialogs.messages.clear();
}

QList<RecordedCall> OfficeCallsTest::CallsOf(const QString& member) const
{
    QList<RecordedCall> found;
    for (const RecordedCall& call : m_automation.calls) {
        if (call.member == member)
            found << call;
    }
    return found;
}

// The files printed may come from anyone: each is opened hidden and only to be read, none of
// its macros runs (whatever the office's security level), and none of its links is updated.
void OfficeCallsTest::documentsLoadHiddenReadOnlyAndInert()
{
    OfficeCalls writer(m_automation, m_report);
    QVERIFY(writer.LoadHidden(m_automation.NewObject(QStringLiteral("desktop")),
                              QStringLiteral("/data/Sales 2020.ods")));
    const QList<RecordedCall> loads = CallsOf(QStringLiteral("loadComponentFromURL"));
    QCOMPARE(loads.size(), 1);
    std::vector<ObjectRef> properties;
    for (const Variant& argument : loads.first().arguments.at(3).ToVariants())
        properties.push_back(argument.ToObject());
    QCOMPARE(Properties(properties),
             QStringList({QStringLiteral("Hidden=bool:true"),
                          QStringLiteral("MacroExecutionMode=i16:0"), // NEVER_EXECUTE
                          QStringLiteral("ReadOnly=bool:true"),
                          QStringLiteral("UpdateDocMode=i16:0")})); // NO_UPDATE
    QVERIFY(m_dialogs.messages.isEmpty());
}

// One collated copy, and the print request returns only once the job is with the print system:
// the document is closed right after it, and a close that came first could drop the job.
void OfficeCallsTest::printRequestIsOneCollatedCopyOutBeforeItReturns()
{
    OfficeCalls writer(m_automation, m_report);
    QVERIFY(writer.Print(m_automation.NewObject(QStringLiteral("helper")),
                         m_automation.NewObject(QStringLiteral("document")),
                         m_automation.NewObject(QStringLiteral("frame")),
                         {writer.MakeCopies(), writer.MakeCollate()}, QStringLiteral("Beta")));
    const QList<RecordedCall> requests = CallsOf(QStringLiteral("executeDispatch"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().arguments.at(1).ToText(), QStringLiteral(".uno:Print"));
    QCOMPARE(Properties(requests.first().arguments.at(4).ToObjects()),
             QStringList({QStringLiteral("Asynchron=bool:false"),
                          QStringLiteral("Collate=bool:true"), QStringLiteral("Copies=i16:1")}));
    QVERIFY(m_dialogs.messages.isEmpty());
}

void OfficeCallsTest::propertyValueWhenNoServiceManager()
{
    m_automation.refuseCreate = true;
    OfficeCalls writer(m_automation, m_report);
    QVERIFY(!writer.MakeCopies());
    QStringList lines;
    for (const auto& message : m_dialogs.messages)
        lines << message.text.section(QStringLiteral("\r\n"), 1)
                     .section(QStringLiteral("\r\r"), 0, 0);
    QCOMPARE(lines,
             QStringList(
                 {QStringLiteral("in Morvath2021/08/31.Writer1.MakePropertyValue at line 100"),
                  QStringLiteral("in Morvath2021/08/31.Writer1.MakePropertyValue at line 102"),
                  QStringLiteral("in Morvath2021/08/31.Writer1.MakePropertyValue at line 104"),
                  QStringLiteral("in Morvath2021/08/31.Writer1.MakePropertyValue at line 106")}));
    QVERIFY(m_dialogs.messages.at(1).text.startsWith(
        QStringLiteral("Object variable or With block variable not set\r\n")));
}

void OfficeCallsTest::callsOnMissingObjectsFail()
{
    OfficeCalls writer(m_automation, m_report);
    try {
        writer.LoadHidden(nullptr, QStringLiteral("/a.ods"));
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::ObjectNotSet);
    }
    // The "Hidden" value was still made: the arguments come before the call.
    QCOMPARE(m_automation.calls.last().member, QStringLiteral("Value"));
    QVERIFY_THROWS_EXCEPTION(Failure, OfficeCalls::GetFrame(nullptr));
    QVERIFY_THROWS_EXCEPTION(Failure, OfficeCalls::Close(nullptr));
    QVERIFY_THROWS_EXCEPTION(Failure, writer.Print(nullptr, nullptr, nullptr, {}, QString()));
}

// A document that did not load has no frame: no request goes out, and nothing fails.
void OfficeCallsTest::printWithoutFrameRequestsNothing()
{
    OfficeCalls writer(m_automation, m_report);
    QVERIFY(!writer.Print(m_automation.NewObject(QStringLiteral("helper")), nullptr, nullptr, {},
                          QStringLiteral("Beta")));
    QVERIFY(m_automation.calls.isEmpty());
}

// For a printer it does not know the office would print on its default printer: it must not.
void OfficeCallsTest::printerTheOfficeDoesNotKnowFailsBeforePrinting()
{
    m_automation.unknownPrinters = {QStringLiteral("Beta")};
    OfficeCalls writer(m_automation, m_report);
    const ObjectRef document = m_automation.NewObject(QStringLiteral("document"));
    try {
        writer.Print(m_automation.NewObject(QStringLiteral("helper")), document,
                     m_automation.NewObject(QStringLiteral("frame")), {}, QStringLiteral("Beta"));
        QFAIL("printed");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::PrinterError);
        QCOMPARE(failure.description(),
                 QStringLiteral("the office cannot print on the printer Beta"));
    }
    for (const auto& call : m_automation.calls)
        QVERIFY(call.member != QStringLiteral("executeDispatch"));
}

void OfficeCallsTest::documentUrl_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << QStringLiteral("/home/u/a.ods")
                           << QStringLiteral("file:///home/u/a.ods");
    QTest::newRow("spaces") << QStringLiteral("/home/u/My Files/q 1.ods")
                            << QStringLiteral("file:///home/u/My%20Files/q%201.ods");
    QTest::newRow("hash") << QStringLiteral("/d/Sales #3.ods")
                          << QStringLiteral("file:///d/Sales%20%233.ods");
    QTest::newRow("percent 20 in a name")
        << QStringLiteral("/d/a%20b.ods") << QStringLiteral("file:///d/a%2520b.ods");
    QTest::newRow("question mark")
        << QStringLiteral("/d/what?.ods") << QStringLiteral("file:///d/what%3F.ods");
    QTest::newRow("non-ASCII") << QStringLiteral("/d/Grüße.ods")
                               << QStringLiteral("file:///d/Gr%C3%BC%C3%9Fe.ods");
#ifdef Q_OS_WIN
    QTest::newRow("backslashes and a drive")
        << QStringLiteral("C:\\d\\a b.ods") << QStringLiteral("file:///C:/d/a%20b.ods");
    QTest::newRow("a drive root") << QStringLiteral("D:\\a.ods")
                                  << QStringLiteral("file:///D:/a.ods");
    QTest::newRow("a network folder") << QStringLiteral("\\\\server\\share\\May\\a b.ods")
                                      << QStringLiteral("file://server/share/May/a%20b.ods");
#else
    QTest::newRow("backslash is a letter here")
        << QStringLiteral("/d/a\\b.ods") << QStringLiteral("file:///d/a%5Cb.ods");
#endif
}

void OfficeCallsTest::documentUrl()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    QCOMPARE(DocumentUrl(path), url);
}

QTEST_GUILESS_MAIN(OfficeCallsTest)
#include "test_office_calls.moc"
