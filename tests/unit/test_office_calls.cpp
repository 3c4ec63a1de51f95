#include "fakes/FakeDialogs.h"
#include "fakes/RecordingAutomation.h"
#include "platform/Failure.h"
#include "printing/OfficeCalls.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QTest>

using namespace dravenholt;

namespace {
QString Describe(const Variant& value)
{
    switch (value.GetKind()) {
    case Variant::Kind::Empty:
        return QStringLiteral("empty");
    case Variant::Kind::Int16:
        return QStringLiteral("i16:%1").arg(value.ToInt16());
    case Variant::Kind::Int32:
        return QStringLiteral("i32:%1").arg(value.ToInt32());
    case Variant::Kind::Bool:
        return value.ToBool() ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
    case Variant::Kind::Text:
        return QStringLiteral("text:") + value.ToText();
    case Variant::Kind::Object:
        return value.ToObject() ? QStringLiteral("object") : QStringLiteral("nothing");
    case Variant::Kind::VariantArray: {
        QStringList parts;
        for (const Variant& element : value.ToVariants())
            parts << Describe(element);
        return QStringLiteral("variants[") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case Variant::Kind::ObjectArray: {
        QStringList parts;
        for (const ObjectRef& element : value.ToObjects())
            parts << (element ? QStringLiteral("object") : QStringLiteral("nothing"));
        return QStringLiteral("objects[") + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    }
    return {};
}

// "object.member(argument kinds)" for each recorded call, in order.
QStringList Trace(const QList<RecordedCall>& calls)
{
    QStringList lines;
    for (const RecordedCall& call : calls) {
        QStringList arguments;
        for (const Variant& argument : call.arguments)
            arguments << Describe(argument);
        lines << QStringLiteral("%1 %2.%3(%4)")
                     .arg(call.kind, call.object, call.member,
                          arguments.join(QStringLiteral(", ")));
    }
    return lines;
}
} // namespace

class OfficeCallsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void perFileCallsAsWritten();
    void propertyValueWhenNoServiceManager();
    void callsOnMissingObjectsFail();
    void printWithoutFrameRequestsNothing();
    void printerTheOfficeDoesNotKnowPrintsNothing();
    void documentUrl_data();
    void documentUrl();

private:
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

void OfficeCallsTest::perFileCallsAsWritten()
{
    OfficeCalls writer(m_automation, m_report);
    const ObjectRef manager = writer.CreateServiceManager();
    const ObjectRef desktop = OfficeCalls::CreateDesktop(manager);
    const ObjectRef document = writer.LoadHidden(desktop, QStringLiteral("/data/Sales 2020.ods"));
    const ObjectRef helper = OfficeCalls::CreateDispatchHelper(manager);
    OfficeCalls::GetController(document);
    const ObjectRef frame = OfficeCalls::GetFrame(document);
    const std::vector<ObjectRef> printArgs{writer.MakeCopies(), writer.MakeCollate()};
    QVERIFY(writer.Print(helper, document, frame, printArgs, QStringLiteral("Beta")));
    OfficeCalls::Close(document);

    const QString property = QStringLiteral(
        "create .com.sun.star.ServiceManager()\n"
        "call com.sun.star.ServiceManager.Bridge_GetStruct(text:com.sun.star.beans.PropertyValue)\n"
        "set Bridge_GetStruct.name(text:%1)\n"
        "set Bridge_GetStruct.Value(%2)");
    const QStringList expected =
        QStringList{
            QStringLiteral("create .com.sun.star.ServiceManager()"),
            QStringLiteral(
                "call "
                "com.sun.star.ServiceManager.createInstance(text:com.sun.star.frame.Desktop)")} +
        property.arg(QStringLiteral("Hidden"), QStringLiteral("bool:true"))
            .split(QLatin1Char('\n')) +
        property.arg(QStringLiteral("ReadOnly"), QStringLiteral("bool:true"))
            .split(QLatin1Char('\n')) +
        property.arg(QStringLiteral("MacroExecutionMode"), QStringLiteral("i16:0"))
            .split(QLatin1Char('\n')) +
        property.arg(QStringLiteral("UpdateDocMode"), QStringLiteral("i16:0"))
            .split(QLatin1Char('\n')) +
        QStringList{
            QStringLiteral(
                "call createInstance.loadComponentFromURL(text:file:///data/Sales%202020.ods, "
                "text:_blank, i16:0, variants[object,object,object,object])"),
            QStringLiteral("call "
                           "com.sun.star.ServiceManager.createInstance(text:com.sun.star.frame."
                           "DispatchHelper)"),
            QStringLiteral("call loadComponentFromURL.getCurrentController()"),
            QStringLiteral("call loadComponentFromURL.getCurrentController()"),
            QStringLiteral("call getCurrentController.getFrame()")} +
        property.arg(QStringLiteral("Copies"), QStringLiteral("i16:1")).split(QLatin1Char('\n')) +
        property.arg(QStringLiteral("Collate"), QStringLiteral("bool:true"))
            .split(QLatin1Char('\n')) +
        property.arg(QStringLiteral("Name"), QStringLiteral("text:Beta")).split(QLatin1Char('\n')) +
        QStringList{QStringLiteral("call loadComponentFromURL.setPrinter(objects[object])"),
                    QStringLiteral("call loadComponentFromURL.getPrinter()")} +
        property.arg(QStringLiteral("Asynchron"), QStringLiteral("bool:false"))
            .split(QLatin1Char('\n')) +
        QStringList{QStringLiteral("call createInstance.executeDispatch(object, text:.uno:Print, "
                                   "text:, i16:0, objects[object,object,object])"),
                    QStringLiteral("call loadComponentFromURL.Close(bool:true)")};
    QCOMPARE(Trace(m_automation.calls), expected);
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
void OfficeCallsTest::printerTheOfficeDoesNotKnowPrintsNothing()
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
    QTest::newRow("backslash is a letter here")
        << QStringLiteral("/d/a\\b.ods") << QStringLiteral("file:///d/a%5Cb.ods");
}

void OfficeCallsTest::documentUrl()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    QCOMPARE(DocumentUrl(path), url);
}

QTEST_GUILESS_MAIN(OfficeCallsTest)
#include "test_office_calls.moc"
