#include "Document.h"

#include "CallLog.h"
#include "Controller.h"
#include "OfficeError.h"
#include "SpoolJob.h"
#include "Struct.h"

#include <windows.h>

#include <winspool.h>

namespace dravenholt::standin {

namespace {

enum Member : size_t { GetCurrentController, SetPrinter, GetPrinter, Close, GetUrl };

std::wstring DefaultPrinter()
{
    wchar_t name[512];
    DWORD size = std::size(name);
    return GetDefaultPrinterW(name, &size) ? std::wstring(name) : std::wstring();
}

} // namespace

Document::Document(std::wstring url)
    : DispatchObject(L"Document",
                     {L"getCurrentController", L"setPrinter", L"getPrinter", L"close", L"getURL"})
    , m_url(std::move(url))
{
}

void Document::RequireOpen() const
{
    if (m_closed)
        throw OfficeError(L"com.sun.star.lang.DisposedException", L"");
}

std::wstring Document::PrinterName() const
{
    for (const auto& [name, value] : m_printer) {
        if (name == L"Name")
            return value.ToText();
    }
    return DefaultPrinter();
}

void Document::Print()
{
    RequireOpen();
    const std::wstring printer = PrinterName();
    std::wstring outcome;
    const DWORD job = SubmitTextJob(
        printer, m_url, "Printed by the automation stand-in: " + Utf8(m_url) + "\r\n", outcome);
    LogLine(L"print " + Name() + L" on \"" + printer + L"\": " +
            (job ? L"job " + std::to_wstring(job) : L"failed: " + outcome));
}

Value Document::Answer(Access access, size_t member, const std::vector<Value>& arguments)
{
    if (access != Access::Call)
        NoSuchAccess();
    RequireOpen();
    switch (Member(member)) {
    case GetCurrentController: {
        RequireArguments(arguments, 0);
        auto* controller = new Controller(this);
        Value value = Value::Object(controller);
        controller->Release();
        return value;
    }
    case SetPrinter: {
        RequireArguments(arguments, 1);
        std::vector<std::pair<std::wstring, Value>> settings;
        for (const Value& element : arguments.front().ToArray()) {
            const auto* property =
                dynamic_cast<const Struct*>(DispatchObject::Of(element.ToObject()));
            if (!property)
                throw OfficeError(L"com.sun.star.lang.IllegalArgumentException",
                                  L"setPrinter: not a PropertyValue");
            settings.emplace_back(property->Field(L"Name").ToText(), property->Field(L"Value"));
        }
        m_printer = std::move(settings);
        return Value();
    }
    case GetPrinter: {
        RequireArguments(arguments, 0);
        auto printer = m_printer;
        if (printer.empty())
            printer.emplace_back(L"Name", Value::Text(DefaultPrinter()));
        std::vector<Value> properties;
        for (const auto& [name, value] : printer) {
            auto* property = new Struct(L"com.sun.star.beans.PropertyValue");
            property->SetField(L"Name", Value::Text(name));
            property->SetField(L"Value", value);
            properties.push_back(Value::Object(property));
            property->Release();
        }
        return Value::Array(properties);
    }
    case Close:
        RequireArguments(arguments, 1);
        arguments.front().ToBool();
        m_closed = true;
        return Value();
    case GetUrl:
        RequireArguments(arguments, 0);
        return Value::Text(m_url);
    }
    NoSuchAccess();
}

} // namespace dravenholt::standin
