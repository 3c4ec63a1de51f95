#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "helpers/VariantText.h"
#include "platform/Failure.h"
#include "platform/automation/AutomationObject.h"
#include "platform/com/ComOfficeAutomation.h"
#include "printing/OfficeCalls.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"
#include "shell/OfficeCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <objbase.h>
#include <windows.h>

#include <tlhelp32.h>
// winuser.h names its function after the A or W variant; the program's step keeps its name.
#undef CreateDesktop
// After the office's steps: it brings windows.h, whose CreateDesktop would rename theirs.
#include "platform/win32/SystemText.h"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <vector>

using namespace dravenholt;
using dravenholt::testing::DescribeVariant;

namespace {

// The stand-in's classes (tests/windows/automation/standin/Module.h) and the ProgIDs the test
// registers them under: the office's own, served in the caller's apartment, and one served in
// the multithreaded apartment, whose calls cross apartments through COM's proxies as calls into
// the office's process do.
struct StandInClass {
    QString progId;
    QString classId;
    QString threadingModel;
};
const StandInClass InApartment{QStringLiteral("com.sun.star.ServiceManager"),
                               QStringLiteral("{C56D02D8-6805-4F04-B381-D3CC323A7B4F}"),
                               QStringLiteral("Apartment")};
const StandInClass CrossApartment{QStringLiteral("Dravenholt.StandIn.CrossApartment"),
                                  QStringLiteral("{6EB8EC42-4611-4BAD-9A6E-8ABE4A5AA4DE}"),
                                  QStringLiteral("Free")};

// The stand-in as a process of its own (LocalServer32), serving a class of the test's that
// it is told on its command line, one create per process (see standin/LocalServer.cpp).
const StandInClass OwnProcess{QStringLiteral("Dravenholt.StandIn.OwnProcess"),
                              QStringLiteral("{2F4B8E61-0C3A-4D7E-9B15-6A2D7C1E3F90}"), QString()};
const QString ServerProgram = QStringLiteral("dravenholt-standin-office.exe");

// The stand-in's processes running now.
std::vector<DWORD> ServerProcessIds()
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (QString::fromWCharArray(entry.szExeFile).compare(ServerProgram, Qt::CaseInsensitive) ==
            0)
            found.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

// Ends the stand-in's processes running now, and waits for their end.
void EndServerProcesses()
{
    for (DWORD id : ServerProcessIds()) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}

// The queue with_private_cupsd.sh makes for the test (see CMakeLists.txt).
const QString Queue = QStringLiteral("Automation");

constexpr int Generous = 60000;

const wchar_t* Wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The system's text for a registry status, or its number where the system has none.
QString StatusText(LSTATUS status)
{
    const QString text = SystemText(DWORD(status));
    return text.isEmpty() ? QStringLiteral("error %1").arg(status) : text;
}

// Writes the default value (or the named one) of a key under root; empty when done, else why not.
QString WriteValue(HKEY root, const QString& key, const QString& name, const QString& value)
{
    HKEY opened = nullptr;
    LSTATUS status =
        RegCreateKeyExW(root, Wide(key), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(opened, name.isEmpty() ? nullptr : Wide(name), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(value.utf16()),
                                DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
    }
    return status == ERROR_SUCCESS ? QString() : key + QStringLiteral(": ") + StatusText(status);
}

// The class COM finds for the ProgID now, or why none.
QString ClassOf(const QString& progId)
{
    CLSID classId{};
    const HRESULT found = CLSIDFromProgID(Wide(progId), &classId);
    if (FAILED(found))
        return QStringLiteral("none (0x%1)").arg(quint32(found), 8, 16, QLatin1Char('0'));
    wchar_t text[64] = {};
    StringFromGUID2(classId, text, int(std::size(text)));
    return QString::fromWCharArray(text);
}

// What a value holds, as the test compares it: objects by the Name they read back.
QString Describe(const Variant& value)
{
    return DescribeVariant(value, [](const ObjectRef& object) {
        return object->Get(QStringLiteral("Name")).ToText();
    });
}

Variant Text(const char16_t* text)
{
    return Variant::FromText(QString::fromUtf16(text));
}

ObjectRef PropertyValue(const ObjectRef& serviceManager, const QString& name, const Variant& value)
{
    const ObjectRef property =
        serviceManager
            ->Call(QStringLiteral("Bridge_GetStruct"), {Text(u"com.sun.star.beans.PropertyValue")})
            .ToObject();
    property->Set(QStringLiteral("name"), Variant::FromText(name));
    property->Set(QStringLiteral("Value"), value);
    return property;
}

// The program's automation with the office's class standing for another: the program always
// creates "com.sun.star.ServiceManager".
class RenamedAutomation final : public Automation {
public:
    RenamedAutomation(Automation& automation, QString serviceManager)
        : m_automation(automation)
        , m_serviceManager(std::move(serviceManager))
    {
    }

    ObjectRef CreateObject(const QString& className) override
    {
        return m_automation.CreateObject(className == QStringLiteral("com.sun.star.ServiceManager")
                                             ? m_serviceManager
                                             : className);
    }

private:
    Automation& m_automation;
    QString m_serviceManager;
};

} // namespace

Q_DECLARE_METATYPE(dravenholt::Variant)

class ComAutomationTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void makesTheOfficeByItsProgId_data();
    void makesTheOfficeByItsProgId();
    void unknownProgIdCannotBeMade();
    void valuesGoAndComeBackAsTheirKind_data();
    void valuesGoAndComeBackAsTheirKind();
    void objectsGoAndComeBackAsThemselves_data();
    void objectsGoAndComeBackAsThemselves();
    void refusalsCarryTheOfficeDescription_data();
    void refusalsCarryTheOfficeDescription();
    void fileIsLoadedPrintedAndClosedInOrder_data();
    void fileIsLoadedPrintedAndClosedInOrder();
    void callPastItsDeadlineGivesTheOfficeUp_data();
    void callPastItsDeadlineGivesTheOfficeUp();
    void officeProcessGivenUpOnIsEnded_data();
    void officeProcessGivenUpOnIsEnded();
    void officeThatDoesNotComeUpIsNoMissingOne_data();
    void officeThatDoesNotComeUpIsNoMissingOne();

private:
    void AddFlavours();
    QString Register(HKEY root, const StandInClass& standIn);
    // The stand-in's log since the test function began.
    QStringList Log() const;
    QString MakeFile(const QString& name, const QByteArray& content) const;

    QTemporaryDir m_dir;
    QString m_logPath;
    QString m_library;
    QString m_server;
    std::vector<HKEY> m_roots; // where the test registered the stand-in
};

void ComAutomationTest::AddFlavours()
{
    QTest::addColumn<QString>("progId");
    QTest::addRow("in the caller's apartment") << InApartment.progId;
    QTest::addRow("across apartments") << CrossApartment.progId;
}

QString ComAutomationTest::Register(HKEY root, const StandInClass& standIn)
{
    const QString classes = QStringLiteral("Software\\Classes\\");
    const QString classKey = classes + QStringLiteral("CLSID\\") + standIn.classId;
    QStringList failures;
    failures << WriteValue(root, classes + standIn.progId + QStringLiteral("\\CLSID"), {},
                           standIn.classId)
             << WriteValue(root, classKey + QStringLiteral("\\ProgID"), {}, standIn.progId);
    if (standIn.threadingModel.isEmpty()) {
        // Quoted, as installers write a program's path, and with what COM adds to it after.
        failures << WriteValue(root, classKey + QStringLiteral("\\LocalServer32"), {},
                               QLatin1Char('"') + QDir::toNativeSeparators(m_server) +
                                   QStringLiteral("\" ") + standIn.classId +
                                   QStringLiteral(" /single-use"));
    } else {
        const QString server = classKey + QStringLiteral("\\InprocServer32");
        failures << WriteValue(root, server, {}, QDir::toNativeSeparators(m_library))
                 << WriteValue(root, server, QStringLiteral("ThreadingModel"),
                               standIn.threadingModel);
    }
    failures.removeAll(QString());
    return failures.join(QStringLiteral("; "));
}

void ComAutomationTest::initTestCase()
{
    QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
    m_library = QCoreApplication::applicationDirPath() + QStringLiteral("/dravenholt-standin.dll");
    QVERIFY2(QFile::exists(m_library), qPrintable(m_library + QStringLiteral(" is missing")));
    m_server = QCoreApplication::applicationDirPath() + QLatin1Char('/') + ServerProgram;
    QVERIFY2(QFile::exists(m_server), qPrintable(m_server + QStringLiteral(" is missing")));
    m_logPath = m_dir.filePath(QStringLiteral("standin.log"));
    // The stand-in runs in this process and reads the variable from its environment.
    QVERIFY(SetEnvironmentVariableW(L"DRAVENHOLT_STANDIN_LOG",
                                    Wide(QDir::toNativeSeparators(m_logPath))));

    // Per user, where Windows looks first, and for the machine, as installers register an
    // office: under wine 8.0 a class of a process of its own registered for the user alone is
    // started once, and once that process has ended COM answers "class not registered".
    QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        m_roots.push_back(root);
        for (const StandInClass& standIn : {InApartment, CrossApartment, OwnProcess}) {
            const QString failed = Register(root, standIn);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
    }
    QCOMPARE(ClassOf(InApartment.progId), InApartment.classId);
    QCOMPARE(ClassOf(CrossApartment.progId), CrossApartment.classId);
    QCOMPARE(ClassOf(OwnProcess.progId), OwnProcess.classId);
    CoUninitialize();
}

void ComAutomationTest::cleanupTestCase()
{
    // No ProgID of the office stays pointing at a test DLL.
    for (HKEY root : m_roots) {
        for (const StandInClass& standIn : {InApartment, CrossApartment, OwnProcess}) {
            RegDeleteTreeW(root, Wide(QStringLiteral("Software\\Classes\\") + standIn.progId));
            RegDeleteTreeW(root,
                           Wide(QStringLiteral("Software\\Classes\\CLSID\\") + standIn.classId));
        }
    }
}

void ComAutomationTest::init()
{
    QFile log(m_logPath);
    QVERIFY2(log.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(log.errorString()));
}

QStringList ComAutomationTest::Log() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no log: %1)").arg(log.errorString())};
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    // The stand-in numbers its objects in the order it made them, through the whole process; the
    // test counts those in its log from 1, in the same order.
    static const QRegularExpression object(QStringLiteral("([A-Za-z]+)#(\\d+)"));
    QList<int> serials;
    for (const QString& line : std::as_const(lines)) {
        for (auto match = object.globalMatch(line); match.hasNext();)
            serials << match.next().captured(2).toInt();
    }
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    for (QString& line : lines) {
        QString renumbered;
        qsizetype done = 0;
        for (auto match = object.globalMatch(line); match.hasNext();) {
            const auto found = match.next();
            renumbered += line.mid(done, found.capturedStart() - done) + found.captured(1) +
                          QLatin1Char('#') +
                          QString::number(serials.indexOf(found.captured(2).toInt()) + 1);
            done = found.capturedEnd();
        }
        line = renumbered + line.mid(done);
    }
    return lines;
}

QString ComAutomationTest::MakeFile(const QString& name, const QByteArray& content) const
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("%s: %s", qPrintable(path), qPrintable(file.errorString()));
    return path;
}

void ComAutomationTest::makesTheOfficeByItsProgId_data()
{
    AddFlavours();
}

void ComAutomationTest::makesTheOfficeByItsProgId()
{
    QFETCH(QString, progId);
    ComOfficeAutomation automation(Generous);
    const ObjectRef serviceManager = automation.CreateObject(progId);
    QVERIFY(serviceManager);
    const ObjectRef desktop =
        serviceManager
            ->Call(QStringLiteral("CREATEINSTANCE"), {Text(u"com.sun.star.frame.Desktop")})
            .ToObject();
    QVERIFY(desktop);
    // The office answers no object for a service it does not have.
    QCOMPARE(Describe(serviceManager->Call(QStringLiteral("createInstance"),
                                           {Text(u"com.sun.star.frame.Nowhere")})),
             QStringLiteral("nothing"));
    QCOMPARE(Log(), QStringList({
                        QStringLiteral("create ServiceManager#1"),
                        QStringLiteral("ServiceManager#1.createInstance("
                                       "text:\"com.sun.star.frame.Desktop\")"),
                        QStringLiteral("ServiceManager#1.createInstance("
                                       "text:\"com.sun.star.frame.Nowhere\")"),
                    }));
}

void ComAutomationTest::unknownProgIdCannotBeMade()
{
    ComOfficeAutomation automation(Generous);
    try {
        automation.CreateObject(QStringLiteral("Dravenholt.NoSuchOffice"));
        QFAIL("an object of an unregistered class was made");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::CannotCreateObject);
        QVERIFY2(failure.description().startsWith(QStringLiteral(
                     "ActiveX component can't create object: Dravenholt.NoSuchOffice (")),
                 qPrintable(failure.description()));
    }
    QCOMPARE(Log(), QStringList());
}

void ComAutomationTest::valuesGoAndComeBackAsTheirKind_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<Variant>("value");
    // What the office receives, as the stand-in logs it.
    QTest::addColumn<QString>("received");

    const std::vector<std::tuple<const char*, Variant, QString>> values{
        {"empty", Variant(), QStringLiteral("empty")},
        {"16-bit", Variant::FromInt16(-12345), QStringLiteral("i16:-12345")},
        {"32-bit", Variant::FromInt32(70000), QStringLiteral("i32:70000")},
        {"32-bit small", Variant::FromInt32(1), QStringLiteral("i32:1")},
        {"true", Variant::FromBool(true), QStringLiteral("bool:true")},
        {"false", Variant::FromBool(false), QStringLiteral("bool:false")},
        {"text", Text(u"Sales #3 \u2013 \u00dcbersicht \"Q1\" \U0001F4C8"),
         QStringLiteral("text:\"Sales #3 \u2013 \u00dcbersicht \"Q1\" \U0001F4C8\"")},
        {"no text", Text(u""), QStringLiteral("text:\"\"")},
        {"array",
         Variant::FromVariants({Variant::FromInt16(1), Text(u"a"), Variant::FromBool(true),
                                Variant::FromVariants({Variant::FromInt32(7)}), Variant()}),
         QStringLiteral("[i16:1, text:\"a\", bool:true, [i32:7], empty]")},
        {"empty array", Variant::FromVariants({}), QStringLiteral("[]")},
    };
    for (const auto& [name, value, received] : values) {
        QTest::addRow("%s, in the caller's apartment", name)
            << InApartment.progId << value << received;
        QTest::addRow("%s, across apartments", name) << CrossApartment.progId << value << received;
    }
}

// Each kind reaches the office as its own automation type (a 16-bit number is not sent as a
// 32-bit one, nor a boolean as a number) and comes back as the same kind.
void ComAutomationTest::valuesGoAndComeBackAsTheirKind()
{
    QFETCH(QString, progId);
    QFETCH(Variant, value);
    QFETCH(QString, received);
    ComOfficeAutomation automation(Generous);
    const ObjectRef serviceManager = automation.CreateObject(progId);
    const ObjectRef property = PropertyValue(serviceManager, QStringLiteral("Kind"), value);
    QCOMPARE(Describe(property->Get(QStringLiteral("VALUE"))), Describe(value));
    QCOMPARE(Describe(property->Get(QStringLiteral("name"))), QStringLiteral("text:\"Kind\""));
    QCOMPARE(Log(), QStringList({
                        QStringLiteral("create ServiceManager#1"),
                        QStringLiteral("ServiceManager#1.Bridge_GetStruct("
                                       "text:\"com.sun.star.beans.PropertyValue\")"),
                        QStringLiteral("PropertyValue#2.Name = text:\"Kind\""),
                        QStringLiteral("PropertyValue#2.Value = ") + received,
                        QStringLiteral("PropertyValue#2.Value"),
                        QStringLiteral("PropertyValue#2.Name"),
                    }));
}

void ComAutomationTest::objectsGoAndComeBackAsThemselves_data()
{
    AddFlavours();
}

// The office knows its own objects again in arguments, alone, in arrays of objects and in
// arrays of values; no object goes as nothing.
void ComAutomationTest::objectsGoAndComeBackAsThemselves()
{
    QFETCH(QString, progId);
    ComOfficeAutomation automation(Generous);
    const ObjectRef serviceManager = automation.CreateObject(progId);
    const ObjectRef first = PropertyValue(serviceManager, QStringLiteral("first"), Variant());
    const ObjectRef second = PropertyValue(serviceManager, QStringLiteral("second"), Variant());
    const ObjectRef holder = PropertyValue(serviceManager, QStringLiteral("holder"), Variant());

    holder->Set(QStringLiteral("Value"), Variant::FromObject(first));
    QCOMPARE(Describe(holder->Get(QStringLiteral("Value"))), QStringLiteral("object(first)"));
    holder->Set(QStringLiteral("Value"), Variant::FromObject(nullptr));
    QCOMPARE(Describe(holder->Get(QStringLiteral("Value"))), QStringLiteral("nothing"));
    holder->Set(QStringLiteral("Value"), Variant::FromObjects({second, first}));
    QCOMPARE(Describe(holder->Get(QStringLiteral("Value"))),
             QStringLiteral("[object(second), object(first)]"));
    holder->Set(QStringLiteral("Value"),
                Variant::FromVariants({Variant::FromObject(first), Variant::FromInt16(2)}));
    QCOMPARE(Describe(holder->Get(QStringLiteral("Value"))),
             QStringLiteral("[object(first), i16:2]"));

    QStringList sets;
    for (const QString& line : Log()) {
        if (line.startsWith(QStringLiteral("PropertyValue#4.Value = ")))
            sets << line.mid(24);
    }
    QCOMPARE(sets, QStringList({
                       QStringLiteral("empty"),
                       QStringLiteral("PropertyValue#2"),
                       QStringLiteral("nothing"),
                       QStringLiteral("[PropertyValue#3, PropertyValue#2]"),
                       QStringLiteral("[PropertyValue#2, i16:2]"),
                   }));
}

void ComAutomationTest::refusalsCarryTheOfficeDescription_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("description");

    const QString missing = DocumentUrl(m_dir.filePath(QStringLiteral("Sales #3 missing.ods")));
    const std::vector<std::tuple<const char*, qint32, QString>> refusals{
        {"missing file", FailureCode::AutomationError,
         QStringLiteral("com.sun.star.lang.IllegalArgumentException: Unsupported URL <%1>: "
                        "\"type detection failed\"")
             .arg(missing)},
        {"closed document", FailureCode::AutomationError,
         QStringLiteral("com.sun.star.lang.DisposedException:")},
        {"unknown member", FailureCode::MemberNotFound,
         QStringLiteral("Object doesn't support this property or method: frobnicate")},
        {"argument missing", 450,
         QStringLiteral("Wrong number of arguments or invalid property assignment")},
        {"not a number", FailureCode::TypeMismatch, QStringLiteral("Type mismatch")},
    };
    for (const auto& [refusal, code, description] : refusals) {
        QTest::addRow("%s, in the caller's apartment", refusal)
            << InApartment.progId << QString::fromLatin1(refusal) << code << description;
        QTest::addRow("%s, across apartments", refusal)
            << CrossApartment.progId << QString::fromLatin1(refusal) << code << description;
    }
}

void ComAutomationTest::refusalsCarryTheOfficeDescription()
{
    QFETCH(QString, progId);
    QFETCH(QString, refusal);
    QFETCH(qint32, code);
    QFETCH(QString, description);
    ComOfficeAutomation automation(Generous);
    const ObjectRef serviceManager = automation.CreateObject(progId);
    const ObjectRef desktop =
        serviceManager
            ->Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")})
            .ToObject();
    const auto load = [&](const QString& path) {
        return desktop
            ->Call(QStringLiteral("loadComponentFromURL"),
                   {Variant::FromText(DocumentUrl(path)), Text(u"_blank"), Variant::FromInt16(0),
                    Variant::FromVariants({})})
            .ToObject();
    };
    try {
        if (refusal == QStringLiteral("missing file")) {
            load(m_dir.filePath(QStringLiteral("Sales #3 missing.ods")));
        } else if (refusal == QStringLiteral("closed document")) {
            const ObjectRef document = load(MakeFile(QStringLiteral("a.ods"), "sheet"));
            document->Call(QStringLiteral("Close"), {Variant::FromBool(true)});
            document->Call(QStringLiteral("getCurrentController"), {});
        } else if (refusal == QStringLiteral("unknown member")) {
            serviceManager->Call(QStringLiteral("frobnicate"), {});
        } else if (refusal == QStringLiteral("argument missing")) {
            serviceManager->Call(QStringLiteral("createInstance"), {});
        } else if (refusal == QStringLiteral("not a number")) {
            desktop->Call(QStringLiteral("loadComponentFromURL"),
                          {Text(u"file:///C:/a.ods"), Text(u"_blank"), Text(u"zero"),
                           Variant::FromVariants({})});
        }
        QFAIL("the office did not refuse");
    } catch (const Failure& failure) {
        QCOMPARE(failure.description(), description);
        QCOMPARE(failure.code(), code);
    }
}

void ComAutomationTest::fileIsLoadedPrintedAndClosedInOrder_data()
{
    AddFlavours();
}

// The program's own calls for one file (OfficeCalls, in the order the print run makes them):
// the office receives them in that order, reads the printer back as it was named, and its print
// reaches the private cupsd through wine's winspool. No error is reported.
void ComAutomationTest::fileIsLoadedPrintedAndClosedInOrder()
{
    QFETCH(QString, progId);
    QVERIFY2(!qEnvironmentVariableIsEmpty("DRAVENHOLT_TEST_CUPS_DIR"),
             "the test runs in front of a private cupsd (with_private_cupsd.sh)");
    // wine shows the Unix root as drive Z:.
    const QDir queue(QStringLiteral("Z:") + qEnvironmentVariable("DRAVENHOLT_TEST_CUPS_DIR") +
                     QStringLiteral("/queues/") + Queue);
    const QStringList jobsBefore = queue.entryList({QStringLiteral("*.data")}, QDir::Files);
    const QString path = MakeFile(QStringLiteral("Sales #3 \u00dcbersicht.ods"), "sheet");
    const QString url = DocumentUrl(path);

    ComOfficeAutomation automation(Generous);
    FakeDialogs dialogs;
    const ApplicationTitle title;
    ErrorReport report(dialogs, title);
    RenamedAutomation renamed(automation, progId); // the flavour stands for the office's class
    OfficeCalls writer(renamed, report);
    const ObjectRef serviceManager = writer.CreateServiceManager();
    const ObjectRef desktop = OfficeCalls::CreateDesktop(serviceManager);
    const ObjectRef document = writer.LoadHidden(desktop, path);
    const ObjectRef helper = OfficeCalls::CreateDispatchHelper(serviceManager);
    const ObjectRef frame = OfficeCalls::GetFrame(document);
    QVERIFY(
        writer.Print(helper, document, frame, {writer.MakeCopies(), writer.MakeCollate()}, Queue));
    OfficeCalls::Close(document);
    QStringList reports;
    for (const FakeDialogs::Message& message : dialogs.messages)
        reports << message.text;
    QCOMPARE(reports, QStringList());

    const QStringList log = Log();
    const QString printed = log.filter(QStringLiteral("print Document#")).value(0);
    QVERIFY2(printed.startsWith(QStringLiteral("print Document#11 on \"") + Queue +
                                QStringLiteral("\": job ")),
             qPrintable(log.join(QLatin1Char('\n'))));
    const auto property = [](int manager, int value, const QString& name, const QString& set) {
        return QStringList{
            QStringLiteral("create ServiceManager#%1").arg(manager),
            QStringLiteral("ServiceManager#%1.Bridge_GetStruct("
                           "text:\"com.sun.star.beans.PropertyValue\")")
                .arg(manager),
            QStringLiteral("PropertyValue#%1.Name = text:\"%2\"").arg(value).arg(name),
            QStringLiteral("PropertyValue#%1.Value = %2").arg(value).arg(set),
        };
    };
    QCOMPARE(
        log,
        QStringList()
            << QStringLiteral("create ServiceManager#1")
            << QStringLiteral("ServiceManager#1.createInstance("
                              "text:\"com.sun.star.frame.Desktop\")")
            << property(3, 4, QStringLiteral("Hidden"), QStringLiteral("bool:true"))
            << property(5, 6, QStringLiteral("ReadOnly"), QStringLiteral("bool:true"))
            << property(7, 8, QStringLiteral("MacroExecutionMode"), QStringLiteral("i16:0"))
            << property(9, 10, QStringLiteral("UpdateDocMode"), QStringLiteral("i16:0"))
            << QStringLiteral("Desktop#2.loadComponentFromURL(text:\"%1\", "
                              "text:\"_blank\", i16:0, [PropertyValue#4, "
                              "PropertyValue#6, PropertyValue#8, PropertyValue#10])")
                   .arg(url)
            << QStringLiteral("ServiceManager#1.createInstance("
                              "text:\"com.sun.star.frame.DispatchHelper\")")
            << QStringLiteral("Document#11.getCurrentController()")
            << QStringLiteral("Controller#13.getFrame()")
            << property(15, 16, QStringLiteral("Copies"), QStringLiteral("i16:1"))
            << property(17, 18, QStringLiteral("Collate"), QStringLiteral("bool:true"))
            << property(19, 20, QStringLiteral("Name"), QStringLiteral("text:\"%1\"").arg(Queue))
            << QStringLiteral("Document#11.setPrinter([PropertyValue#20])")
            << QStringLiteral("Document#11.getPrinter()") << QStringLiteral("PropertyValue#21.Name")
            << QStringLiteral("PropertyValue#21.Value")
            << property(22, 23, QStringLiteral("Asynchron"), QStringLiteral("bool:false"))
            << QStringLiteral("DispatchHelper#12.executeDispatch(Frame#14, "
                              "text:\".uno:Print\", text:\"\", i16:0, [PropertyValue#16, "
                              "PropertyValue#18, PropertyValue#23])")
            << printed << QStringLiteral("Document#11.close(bool:true)"));

    // The job the stand-in handed to winspool, as the queue's backend stored it.
    QStringList jobs;
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(100)) {
        jobs = queue.entryList({QStringLiteral("*.data")}, QDir::Files);
        for (const QString& before : jobsBefore)
            jobs.removeAll(before);
        if (!jobs.isEmpty())
            break;
    }
    QCOMPARE(jobs.size(), 1);
    QFile job(queue.filePath(jobs.first()));
    QVERIFY2(job.open(QIODevice::ReadOnly), qPrintable(job.errorString()));
    QCOMPARE(QString::fromUtf8(job.readAll()),
             QStringLiteral("Printed by the automation stand-in: %1\r\n").arg(url));
}

void ComAutomationTest::callPastItsDeadlineGivesTheOfficeUp_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<bool>("ending");
    QTest::addColumn<QString>("description");
    const QString late = QStringLiteral("the office did not finish in 2 s and was ended");
    const QString ending = QStringLiteral("the program is ending");
    QTest::addRow("deadline, in the caller's apartment") << InApartment.progId << false << late;
    QTest::addRow("deadline, across apartments") << CrossApartment.progId << false << late;
    QTest::addRow("program ends, in the caller's apartment")
        << InApartment.progId << true << ending;
    QTest::addRow("program ends, across apartments") << CrossApartment.progId << true << ending;
}

// A call that keeps the office busy past its deadline, or while the program ends, fails as
// timed out; the office's objects then refuse every call without reaching it, and the next
// CreateObject starts anew. (wine cancels no COM call: the office thread waits for the
// stand-in's load to end, as OfficeThread allows, before the next call runs.)
void ComAutomationTest::callPastItsDeadlineGivesTheOfficeUp()
{
    QFETCH(QString, progId);
    QFETCH(bool, ending);
    QFETCH(QString, description);
    // The stand-in takes that long to load this file: beyond the deadline, and well within the
    // time the office thread waits for a call given up on (OfficeThread).
    const QString slow = MakeFile(QStringLiteral("slow.ods"), "wait 6000");
    std::atomic<bool> programEnding{false};
    ComOfficeAutomation automation(2000, [&] { return programEnding.load(); });
    const ObjectRef serviceManager = automation.CreateObject(progId);
    const ObjectRef desktop =
        serviceManager
            ->Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")})
            .ToObject();
    // The program learns it is ending from a posted event (a queued call of the termination
    // handler); this precise timer's event is posted the same way on Windows.
    if (ending)
        QTimer::singleShot(300, Qt::PreciseTimer, [&] { programEnding = true; });
    try {
        desktop->Call(QStringLiteral("loadComponentFromURL"),
                      {Variant::FromText(DocumentUrl(slow)), Text(u"_blank"), Variant::FromInt16(0),
                       Variant::FromVariants({})});
        QFAIL("the call past its deadline came back");
    } catch (const Failure& failure) {
        QCOMPARE(failure.description(), description);
        QCOMPARE(failure.code(), FailureCode::OfficeTimedOut);
    }
    programEnding = false;
    const QStringList given = Log();

    // The given-up office's objects fail at once, as objects of a server that has gone.
    for (const ObjectRef& object : {serviceManager, desktop}) {
        try {
            object->Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")});
            QFAIL("an object of the given-up office answered");
        } catch (const Failure& failure) {
            QCOMPARE(failure.description(),
                     QStringLiteral("The object invoked has disconnected from its clients."));
            QCOMPARE(failure.code(), FailureCode::OfficeTimedOut);
        }
    }
    QCOMPARE(Log(), given);

    // A new office answers.
    const ObjectRef again = automation.CreateObject(progId);
    QVERIFY(again->Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")})
                .ToObject());
    QCOMPARE(Log(), QStringList({
                        QStringLiteral("create ServiceManager#1"),
                        QStringLiteral("ServiceManager#1.createInstance("
                                       "text:\"com.sun.star.frame.Desktop\")"),
                        QStringLiteral("Desktop#2.loadComponentFromURL(text:\"%1\", "
                                       "text:\"_blank\", i16:0, [])")
                            .arg(DocumentUrl(slow)),
                        QStringLiteral("create ServiceManager#3"),
                        QStringLiteral("ServiceManager#3.createInstance("
                                       "text:\"com.sun.star.frame.Desktop\")"),
                    }));
}

void ComAutomationTest::officeProcessGivenUpOnIsEnded_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<QByteArray>("load"); // what the stand-in does with the file
    QTest::addRow("started for the program") << false << QByteArray("wait 120000");
    // The load ends in its time: wine cancels no call, and the office thread waits for it.
    QTest::addRow("the user's, running before") << true << QByteArray("wait 15000");
}

// An office in a process of its own that COM started for the program, stuck in a load past the
// deadline, is ended as a process: the call fails then, not when the load would have ended, and
// nothing of that office is left. An office the user had running before is left running.
void ComAutomationTest::officeProcessGivenUpOnIsEnded()
{
    QFETCH(bool, runningBefore);
    QFETCH(QByteArray, load);
    QVERIFY2(ServerProcessIds().empty(), "a stand-in process of an earlier test is still running");
    // What a failed row leaves.
    const auto cleanUp = qScopeGuard([] { EndServerProcesses(); });
    PROCESS_INFORMATION users{};
    if (runningBefore) {
        std::wstring command = QStringLiteral("\"%1\" %2 /single-use")
                                   .arg(QDir::toNativeSeparators(m_server), OwnProcess.classId)
                                   .toStdWString();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        QVERIFY(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &users));
        CloseHandle(users.hThread);
        QTRY_VERIFY2_WITH_TIMEOUT(Log().contains(QStringLiteral("office process started")),
                                  "the user's office did not start", 20000);
    }
    const auto endUsers = qScopeGuard([&] {
        if (users.hProcess) {
            TerminateProcess(users.hProcess, 0);
            WaitForSingleObject(users.hProcess, 10000);
            CloseHandle(users.hProcess);
        }
    });
    const QString stuck = MakeFile(QStringLiteral("stuck.ods"), load);
    {
        // Long enough for the stand-in's busy start (2 s), short beside the stuck load.
        ComOfficeAutomation automation(6000);
        const ObjectRef desktop =
            automation.CreateObject(OwnProcess.progId)
                ->Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")})
                .ToObject();
        const std::vector<DWORD> serving = ServerProcessIds();
        QCOMPARE(serving.size(), std::size_t(1));
        if (runningBefore)
            QCOMPARE(serving.front(), users.dwProcessId);
        QElapsedTimer waited;
        waited.start();
        try {
            desktop->Call(QStringLiteral("loadComponentFromURL"),
                          {Variant::FromText(DocumentUrl(stuck)), Text(u"_blank"),
                           Variant::FromInt16(0), Variant::FromVariants({})});
            QFAIL("the stuck load came back");
        } catch (const Failure& failure) {
            QCOMPARE(failure.code(), FailureCode::OfficeTimedOut);
        }
        QVERIFY2(waited.elapsed() < 60000,
                 qPrintable(QStringLiteral("the stuck load was given up on after %1 ms")
                                .arg(waited.elapsed())));
        if (runningBefore) {
            QCOMPARE(ServerProcessIds(), serving);
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(ServerProcessIds().empty(), "the office is still running",
                                      10000);
            // The next create starts a new office, which answers.
            try {
                QVERIFY(automation.CreateObject(OwnProcess.progId)
                            ->Call(QStringLiteral("createInstance"),
                                   {Text(u"com.sun.star.frame.Desktop")})
                            .ToObject());
            } catch (const Failure& failure) {
                QFAIL(qPrintable(QStringLiteral("no new office after the one ended: %1 (%2)")
                                     .arg(failure.description())
                                     .arg(failure.code())));
            }
            QCOMPARE(ServerProcessIds().size(), std::size_t(1));
        }
    }
    // The new office ends once the program holds nothing of it; the user's keeps its stuck load.
    if (runningBefore)
        QCOMPARE(ServerProcessIds(), std::vector<DWORD>{users.dwProcessId});
    else
        QTRY_VERIFY2_WITH_TIMEOUT(ServerProcessIds().empty(),
                                  "the new office runs on with nothing of it held", 10000);
}

void ComAutomationTest::officeThatDoesNotComeUpIsNoMissingOne_data()
{
    // How the stand-in's start goes wrong, told through its environment (COM starts it from this
    // process), and what it logs then.
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("logged");
    QTest::addRow("ends before it registers")
        << QStringLiteral("DRAVENHOLT_STANDIN_END_AT_START") << QStringLiteral("1")
        << QStringLiteral("office process ended before it registered");
    // wine's COM waits 30 s for a server it started (Windows 120 s), then gives up.
    QTest::addRow("registers after COM stopped waiting")
        << QStringLiteral("DRAVENHOLT_STANDIN_REGISTER_AFTER_MS") << QStringLiteral("45000")
        << QStringLiteral("office process starting slowly");
}

// An office that is installed but does not come up when COM starts it is not a missing one: the
// start-up check says it could not be started and lets the window open, instead of offering the
// download and ending the program. What the create started is ended, so that nothing of an
// office that comes up later runs on unused, and the next create starts a new office.
void ComAutomationTest::officeThatDoesNotComeUpIsNoMissingOne()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, logged);
    QVERIFY2(ServerProcessIds().empty(), "a stand-in process of an earlier test is still running");
    const auto cleanUp = qScopeGuard([&] {
        SetEnvironmentVariableW(Wide(variable), nullptr);
        EndServerProcesses();
    });
    QVERIFY(SetEnvironmentVariableW(Wide(variable), Wide(value)));
    ComOfficeAutomation office(Generous);
    RenamedAutomation automation(office, OwnProcess.progId);
    FakeDialogs dialogs;
    FakeDesktop desktop;
    const ApplicationTitle title;
    const bool found = OfficeCheck::FindOrOfferDownload(automation, dialogs, desktop, title);
    QStringList shown;
    for (const FakeDialogs::Message& message : std::as_const(dialogs.messages))
        shown << message.text;
    QVERIFY2(found && shown.size() == 1,
             qPrintable(QStringLiteral("the check answered %1 and showed: %2")
                            .arg(found)
                            .arg(shown.join(QStringLiteral(" | ")))));
    QVERIFY2(dialogs.messages.front().text.startsWith(QStringLiteral(
                 "The office suite did not start: its program ended, or did not answer in time (")),
             qPrintable(dialogs.messages.front().text));
    QVERIFY2(dialogs.messages.front().text.endsWith(OfficeCheck::NotStartedText({})),
             qPrintable(dialogs.messages.front().text));
    QCOMPARE(desktop.openedUrls, QStringList());
    QVERIFY2(Log().contains(logged), qPrintable(Log().join(QLatin1Char('\n'))));
    QTRY_VERIFY2_WITH_TIMEOUT(ServerProcessIds().empty(),
                              "the office that did not come up still runs", 10000);

    // Once the office can start, the next create starts it.
    QVERIFY(SetEnvironmentVariableW(Wide(variable), nullptr));
    try {
        QVERIFY(automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"))
                    ->Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")})
                    .ToObject());
    } catch (const Failure& failure) {
        QFAIL(qPrintable(QStringLiteral("no office after the one that did not come up: %1 (%2)")
                             .arg(failure.description())
                             .arg(failure.code())));
    }
    // The office that did not come up never did.
    QVERIFY2(Log().count(QStringLiteral("office process started")) == 1,
             qPrintable(Log().join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(ComAutomationTest)
#include "test_com_automation.moc"
