#include "OfficeCalls.h"

#include "platform/Failure.h"
#include "platform/automation/Automation.h"
#include "platform/automation/AutomationObject.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

#include <QUrl>

namespace dravenholt {

namespace {

AutomationObject& Require(const ObjectRef& object)
{
    if (!object)
        throw ObjectNotSetFailure();
    return *object;
}

Variant Text(const char16_t* text)
{
    return Variant::FromText(QString::fromUtf16(text));
}

} // namespace

QString DocumentUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

OfficeCalls::OfficeCalls(Automation& automation, ErrorReport& report)
    : m_automation(automation)
    , m_report(report)
{
}

ObjectRef OfficeCalls::MakePropertyValue(const Variant& name, const Variant& value)
{
    Trap trap(m_report, Tags::MakePropertyValue());
    ObjectRef serviceManager;
    ObjectRef property;
    trap.Run(100, [&] {
        serviceManager = m_automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    });
    trap.Run(102, [&] {
        property = Require(serviceManager)
                       .Call(QStringLiteral("Bridge_GetStruct"),
                             {Text(u"com.sun.star.beans.PropertyValue")})
                       .ToObject();
    });
    trap.Run(104, [&] { Require(property).Set(QStringLiteral("name"), name); });
    trap.Run(106, [&] { Require(property).Set(QStringLiteral("Value"), value); });
    return property;
}

ObjectRef OfficeCalls::CreateServiceManager()
{
    return m_automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
}

ObjectRef OfficeCalls::CreateDesktop(const ObjectRef& serviceManager)
{
    return Require(serviceManager)
        .Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.Desktop")})
        .ToObject();
}

ObjectRef OfficeCalls::LoadHidden(const ObjectRef& desktop, const QString& path)
{
    // The arguments are built before the call, so the "Hidden" value is made even when the
    // desktop is missing.
    const ObjectRef hidden = MakePropertyValue(Text(u"Hidden"), Variant::FromBool(true));
    std::vector<Variant> arguments{Variant::FromObject(hidden)};
    // The files printed here may come from anyone: the document is opened only to be read, no
    // macro of it runs (whatever the office's security level), and its links to other files
    // are not updated (what the file holds is printed). Without an office to make them, no
    // more values are tried: one failed value already tells.
    if (hidden) {
        arguments.push_back(
            Variant::FromObject(MakePropertyValue(Text(u"ReadOnly"), Variant::FromBool(true))));
        constexpr qint16 neverExecute = 0; // com.sun.star.document.MacroExecMode.NEVER_EXECUTE
        arguments.push_back(Variant::FromObject(
            MakePropertyValue(Text(u"MacroExecutionMode"), Variant::FromInt16(neverExecute))));
        constexpr qint16 noUpdate = 0; // com.sun.star.document.UpdateDocMode.NO_UPDATE
        arguments.push_back(Variant::FromObject(
            MakePropertyValue(Text(u"UpdateDocMode"), Variant::FromInt16(noUpdate))));
    }
    return Require(desktop)
        .Call(QStringLiteral("loadComponentFromURL"),
              {Variant::FromText(DocumentUrl(path)), Text(u"_blank"), Variant::FromInt16(0),
               Variant::FromVariants(std::move(arguments))})
        .ToObject();
}

ObjectRef OfficeCalls::CreateDispatchHelper(const ObjectRef& serviceManager)
{
    return Require(serviceManager)
        .Call(QStringLiteral("createInstance"), {Text(u"com.sun.star.frame.DispatchHelper")})
        .ToObject();
}

ObjectRef OfficeCalls::GetController(const ObjectRef& document)
{
    return Require(document).Call(QStringLiteral("getCurrentController"), {}).ToObject();
}

ObjectRef OfficeCalls::GetFrame(const ObjectRef& document)
{
    const ObjectRef controller = GetController(document);
    return Require(controller).Call(QStringLiteral("getFrame"), {}).ToObject();
}

ObjectRef OfficeCalls::MakeCopies()
{
    return MakePropertyValue(Text(u"Copies"), Variant::FromInt16(1));
}

ObjectRef OfficeCalls::MakeCollate()
{
    return MakePropertyValue(Text(u"Collate"), Variant::FromBool(true));
}

bool OfficeCalls::Print(const ObjectRef& dispatchHelper, const ObjectRef& document,
                        const ObjectRef& frame, const std::vector<ObjectRef>& printArgs,
                        const QString& printer)
{
    AutomationObject& dispatcher = Require(dispatchHelper);
    if (!frame)
        return false;
    ChoosePrinter(document, printer);
    // The office prints in the background unless told otherwise, and a document closed before
    // its job is out loses the print. Asked not to print asynchronously, the print command
    // returns once the job has been handed to the print system.
    std::vector<ObjectRef> arguments = printArgs;
    arguments.push_back(MakePropertyValue(Text(u"Asynchron"), Variant::FromBool(false)));
    dispatcher.Call(QStringLiteral("executeDispatch"),
                    {Variant::FromObject(frame), Text(u".uno:Print"), Text(u""),
                     Variant::FromInt16(0), Variant::FromObjects(arguments)});
    return true;
}

void OfficeCalls::ChoosePrinter(const ObjectRef& document, const QString& printer)
{
    // The printer is named to the document itself, so neither the user's default (which other
    // programs, or another copy of this one, may change meanwhile) nor a printer the file was
    // set up for decides where it prints.
    AutomationObject& model = Require(document);
    model.Call(
        QStringLiteral("setPrinter"),
        {Variant::FromObjects({MakePropertyValue(Text(u"Name"), Variant::FromText(printer))})});
    // For a name it does not know the office takes its default printer instead: read back
    // which one it took.
    QString taken;
    const Variant settings = model.Call(QStringLiteral("getPrinter"), {});
    for (const Variant& setting : settings.ToVariants()) {
        const ObjectRef property = setting.ToObject();
        if (property && property->Get(QStringLiteral("Name")).ToText() == QStringLiteral("Name"))
            taken = property->Get(QStringLiteral("Value")).ToText();
    }
    if (taken.compare(printer, Qt::CaseInsensitive) != 0)
        throw Failure(FailureCode::PrinterError,
                      QStringLiteral("the office cannot print on the printer %1").arg(printer));
}

void OfficeCalls::Close(const ObjectRef& document)
{
    Require(document).Call(QStringLiteral("Close"), {Variant::FromBool(true)});
}

} // namespace dravenholt
