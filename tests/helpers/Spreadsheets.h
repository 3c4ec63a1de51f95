#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/AutomationObject.h"

#include <QString>
#include <QUrl>

namespace dravenholt::testing {

inline Variant Text(const QString& text)
{
    return Variant::FromText(text);
}

// Cell A1 of a spreadsheet document's first sheet.
inline ObjectRef CellA1(const ObjectRef& document)
{
    const ObjectRef sheets = document->Call(QStringLiteral("getSheets"), {}).ToObject();
    const ObjectRef sheet =
        sheets->Call(QStringLiteral("getByIndex"), {Variant::FromInt32(0)}).ToObject();
    return sheet
        ->Call(QStringLiteral("getCellByPosition"), {Variant::FromInt32(0), Variant::FromInt32(0)})
        .ToObject();
}

// Makes a real one-sheet spreadsheet through the office: cell A1 holds the marker text. With a
// password the file is stored encrypted.
inline void MakeSpreadsheet(Automation& automation, const QString& path, const QString& marker,
                            const QString& password = {}, const QString& printer = {})
{
    const ObjectRef manager =
        automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    const ObjectRef desktop = manager
                                  ->Call(QStringLiteral("createInstance"),
                                         {Text(QStringLiteral("com.sun.star.frame.Desktop"))})
                                  .ToObject();
    const ObjectRef hidden = manager
                                 ->Call(QStringLiteral("Bridge_GetStruct"),
                                        {Text(QStringLiteral("com.sun.star.beans.PropertyValue"))})
                                 .ToObject();
    hidden->Set(QStringLiteral("Name"), Text(QStringLiteral("Hidden")));
    hidden->Set(QStringLiteral("Value"), Variant::FromBool(true));
    const ObjectRef document =
        desktop
            ->Call(QStringLiteral("loadComponentFromURL"),
                   {Text(QStringLiteral("private:factory/scalc")), Text(QStringLiteral("_blank")),
                    Variant::FromInt32(0), Variant::FromVariants({Variant::FromObject(hidden)})})
            .ToObject();
    const ObjectRef cell = CellA1(document);
    cell->Call(QStringLiteral("setString"), {Text(marker)});
    if (!printer.isEmpty()) {
        const ObjectRef name =
            manager
                ->Call(QStringLiteral("Bridge_GetStruct"),
                       {Text(QStringLiteral("com.sun.star.beans.PropertyValue"))})
                .ToObject();
        name->Set(QStringLiteral("Name"), Text(QStringLiteral("Name")));
        name->Set(QStringLiteral("Value"), Text(printer));
        document->Call(QStringLiteral("setPrinter"),
                       {Variant::FromVariants({Variant::FromObject(name)})});
    }
    std::vector<Variant> storeArguments;
    if (!password.isEmpty()) {
        const ObjectRef property =
            manager
                ->Call(QStringLiteral("Bridge_GetStruct"),
                       {Text(QStringLiteral("com.sun.star.beans.PropertyValue"))})
                .ToObject();
        property->Set(QStringLiteral("Name"), Text(QStringLiteral("Password")));
        property->Set(QStringLiteral("Value"), Text(password));
        storeArguments.push_back(Variant::FromObject(property));
    }
    document->Call(QStringLiteral("storeToURL"),
                   {Text(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)),
                    Variant::FromVariants(std::move(storeArguments))});
    document->Call(QStringLiteral("close"), {Variant::FromBool(true)});
}

// The text of cell A1 of a loaded spreadsheet.
inline QString FirstCell(const ObjectRef& document)
{
    return CellA1(document)->Call(QStringLiteral("getString"), {}).ToText();
}

} // namespace dravenholt::testing
