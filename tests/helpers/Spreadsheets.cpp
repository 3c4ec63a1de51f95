/*
 * Drives an office through its automation bridge to make spreadsheets, read them back and change
 * settings. Each public job starts from the service manager: LoadDocument gets a desktop from it
 * and opens a document, CellA1 walks from that document to its first cell, and MakeProperty builds
 * the name and value pairs that loading, storing and configuration take as arguments. The makers
 * create a hidden document, fill it, store it and close it, in that order. MakeVbaWorkbook then
 * edits the stored package with unzip and zip.
 */
#include "Spreadsheets.h"

#include "platform/automation/Automation.h"
#include "platform/automation/AutomationObject.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>
#include <vector>

namespace dravenholt::testing {

Variant Text(const QString& text)
{
    return Variant::FromText(text);
}

ObjectRef CellA1(const ObjectRef& document)
{
    const ObjectRef sheets = document->Call(QStringLiteral("getSheets"), {}).ToObject();
    const ObjectRef sheet =
        sheets->Call(QStringLiteral("getByIndex"), {Variant::FromInt32(0)}).ToObject();
    return sheet
        ->Call(QStringLiteral("getCellByPosition"), {Variant::FromInt32(0), Variant::FromInt32(0)})
        .ToObject();
}

// The struct belongs to the office, so it is asked of the service manager's bridge by type name
// and then filled field by field. This is why each caller has to pass the manager along.
ObjectRef MakeProperty(const ObjectRef& manager, const QString& name, const Variant& value)
{
    const ObjectRef property =
        manager
            ->Call(QStringLiteral("Bridge_GetStruct"),
                   {Text(QStringLiteral("com.sun.star.beans.PropertyValue"))})
            .ToObject();
    property->Set(QStringLiteral("Name"), Text(name));
    property->Set(QStringLiteral("Value"), value);
    return property;
}

ObjectRef LoadDocument(const ObjectRef& manager, const QString& url, const QString& property,
                       const Variant& value)
{
    const ObjectRef desktop = manager
                                  ->Call(QStringLiteral("createInstance"),
                                         {Text(QStringLiteral("com.sun.star.frame.Desktop"))})
                                  .ToObject();
    // The target _blank asks for a new frame, which makes the search flags after it 0. The last
    // argument is an array of properties, even for a single one.
    return desktop
        ->Call(
            QStringLiteral("loadComponentFromURL"),
            {Text(url), Text(QStringLiteral("_blank")), Variant::FromInt32(0),
             Variant::FromVariants({Variant::FromObject(MakeProperty(manager, property, value))})})
        .ToObject();
}

void MakeSpreadsheet(Automation& automation, const QString& path, const QString& marker,
                     const SpreadsheetOptions& options)
{
    const ObjectRef manager =
        automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    // Hidden keeps the office from showing a window for a document that is only filled and stored.
    const ObjectRef document = LoadDocument(manager, QStringLiteral("private:factory/scalc"),
                                            QStringLiteral("Hidden"), Variant::FromBool(true));
    CellA1(document)->Call(QStringLiteral("setString"), {Text(marker)});
    const ObjectRef sheets = document->Call(QStringLiteral("getSheets"), {}).ToObject();
    // Starts at 2 because the new document brings its first sheet along. With sheets = 3 and
    // marker M it inserts Sheet2 at position 1 and Sheet3 at position 2, whose A1 cells get
    // M-SHEET-2 and M-SHEET-3. With 1 or less nothing is inserted.
    for (int number = 2; number <= options.sheets; ++number) {
        const QString name = QStringLiteral("Sheet%1").arg(number);
        // The position is a 16-bit integer in this call, while getByIndex below takes a 32-bit
        // one. Positions count from 0, hence number - 1.
        sheets->Call(QStringLiteral("insertNewByName"),
                     {Text(name), Variant::FromInt16(qint16(number - 1))});
        sheets->Call(QStringLiteral("getByIndex"), {Variant::FromInt32(number - 1)})
            .ToObject()
            ->Call(QStringLiteral("getCellByPosition"),
                   {Variant::FromInt32(0), Variant::FromInt32(0)})
            .ToObject()
            ->Call(QStringLiteral("setString"),
                   {Text(QStringLiteral("%1-SHEET-%2").arg(marker).arg(number))});
    }
    if (!options.printer.isEmpty()) {
        const ObjectRef name = MakeProperty(manager, QStringLiteral("Name"), Text(options.printer));
        document->Call(QStringLiteral("setPrinter"),
                       {Variant::FromVariants({Variant::FromObject(name)})});
    }
    // An option left empty adds no argument. With neither password nor filter the array is empty
    // and the office stores in its own default format.
    std::vector<Variant> storeArguments;
    if (!options.password.isEmpty())
        storeArguments.push_back(Variant::FromObject(
            MakeProperty(manager, QStringLiteral("Password"), Text(options.password))));
    if (!options.filter.isEmpty())
        storeArguments.push_back(Variant::FromObject(
            MakeProperty(manager, QStringLiteral("FilterName"), Text(options.filter))));
    // The office takes a URL, not a path; full encoding turns a space in the path into %20, for
    // instance.
    document->Call(QStringLiteral("storeToURL"),
                   {Text(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)),
                    Variant::FromVariants(std::move(storeArguments))});
    // True hands the duty to close over to whoever objects to closing at this moment.
    document->Call(QStringLiteral("close"), {Variant::FromBool(true)});
}

// Works in two stages: the office stores the workbook, then one part of the stored zip package is
// rewritten. False comes from the second stage, and the file of the first stage may then still lie
// at path. The path should be absolute, because unzip runs in the process's own directory and zip
// in the temporary one.
bool MakeVbaWorkbook(Automation& automation, const QString& path, const QString& marker,
                     const QString& source)
{
    const ObjectRef manager =
        automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    const ObjectRef document = LoadDocument(manager, QStringLiteral("private:factory/scalc"),
                                            QStringLiteral("Hidden"), Variant::FromBool(true));
    CellA1(document)->Call(QStringLiteral("setString"), {Text(marker)});
    // The module's name has to equal the codeName written into the package below, since that name
    // ties the workbook to its module.
    const QString module = QStringLiteral("ThisWorkbook");
    const ObjectRef libraries = document->Get(QStringLiteral("BasicLibraries")).ToObject();
    libraries->Set(QStringLiteral("VBACompatibilityMode"), Variant::FromBool(true));
    // The library that is stored as the workbook's VBA project.
    libraries->Set(QStringLiteral("ProjectName"), Text(QStringLiteral("Standard")));
    const ObjectRef library =
        libraries->Call(QStringLiteral("getByName"), {Text(QStringLiteral("Standard"))}).ToObject();
    const ObjectRef info = manager
                               ->Call(QStringLiteral("Bridge_GetStruct"),
                                      {Text(QStringLiteral("com.sun.star.script.ModuleInfo"))})
                               .ToObject();
    // Without this type the source would count as a plain module, not as the one that belongs to a
    // document and receives its events.
    info->Set(QStringLiteral("ModuleType"), Variant::FromInt32(4)); // ModuleType.DOCUMENT
    // The info goes in before the source, so that the module's type is already known when its text
    // arrives.
    library->Call(QStringLiteral("insertModuleInfo"), {Text(module), Variant::FromObject(info)});
    library->Call(QStringLiteral("insertByName"), {Text(module), Text(source)});
    document->Call(QStringLiteral("storeToURL"),
                   {Text(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)),
                    Variant::FromVariants({Variant::FromObject(
                        MakeProperty(manager, QStringLiteral("FilterName"),
                                     Text(QStringLiteral("Calc MS Excel 2007 VBA XML"))))})});
    // Closed before the package is changed, so that the office is done with the file.
    document->Call(QStringLiteral("close"), {Variant::FromBool(true)});

    QTemporaryDir parts;
    // The path inside the package. unzip recreates the xl folder below the temporary one, and zip,
    // run from there with the same relative path, replaces the entry of that name instead of
    // adding another.
    const QString part = QStringLiteral("xl/workbook.xml");
    // execute answers a negative number when unzip cannot be started or crashes, so comparing with
    // 0 covers those cases too.
    if (QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), path, part,
                                                    QStringLiteral("-d"), parts.path()}) != 0)
        return false;
    QFile workbook(parts.filePath(part));
    if (!workbook.open(QIODevice::ReadWrite))
        return false;
    QByteArray xml = workbook.readAll();
    // The space at the end of the pattern matches an element that has attributes: workbookPr
    // date1904 becomes workbookPr codeName="ThisWorkbook" date1904. If nothing matches, the text
    // stays as it was, and the search for codeName= in the last line notices when no such
    // attribute is there.
    xml.replace("<workbookPr ", "<workbookPr codeName=\"ThisWorkbook\" ");
    // Reading left the position at the end. Cutting the file to nothing brings it back to the
    // start, so the new text replaces the old one.
    workbook.resize(0);
    workbook.write(xml);
    // Closing flushes what was written, which zip must find on disk.
    workbook.close();
    QProcess zip;
    zip.setWorkingDirectory(parts.path());
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), path, part});
    // waitForFinished is also false when zip could not be started, and then the exit code is not
    // looked at.
    return zip.waitForFinished() && zip.exitCode() == 0 && xml.contains("codeName=");
}

void SetOfficeSetting(Automation& automation, const QString& node, const QString& name,
                      const Variant& value)
{
    const ObjectRef manager =
        automation.CreateObject(QStringLiteral("com.sun.star.ServiceManager"));
    const ObjectRef provider =
        manager
            ->Call(QStringLiteral("createInstance"),
                   {Text(QStringLiteral("com.sun.star.configuration.ConfigurationProvider"))})
            .ToObject();
    // The update access gives a view of the node that can be written to. The node is named by a
    // nodepath property in the argument array.
    const ObjectRef settings =
        provider
            ->Call(QStringLiteral("createInstanceWithArguments"),
                   {Text(QStringLiteral("com.sun.star.configuration.ConfigurationUpdateAccess")),
                    Variant::FromVariants({Variant::FromObject(
                        MakeProperty(manager, QStringLiteral("nodepath"), Text(node)))})})
            .ToObject();
    settings->Call(QStringLiteral("replaceByName"), {Text(name), value});
    // replaceByName changes the view alone; the commit passes the change on to the configuration.
    settings->Call(QStringLiteral("commitChanges"), {});
}

QString FirstCell(const ObjectRef& document)
{
    return CellA1(document)->Call(QStringLiteral("getString"), {}).ToText();
}

} // namespace dravenholt::testing
