#pragma once

#include "platform/automation/Variant.h"

#include <QString>

namespace dravenholt {
class Automation;
}

namespace dravenholt::testing {

// Spreadsheets made and read through a real office, for the tests that print them.

// A text as an argument or value for the office.
Variant Text(const QString& text);

// Cell A1 of a spreadsheet document's first sheet.
ObjectRef CellA1(const ObjectRef& document);

// How MakeSpreadsheet stores the file: encrypted with a password, set up for a printer, in
// another format than ODF (an office filter name such as "Calc MS Excel 2007 XML").
// More sheets: each further sheet's A1 holds the marker followed by "-SHEET-" and its number, and
// the first sheet stays the selected one.
struct SpreadsheetOptions {
    QString password = {};
    QString printer = {};
    QString filter = {};
    int sheets = 1;
};

ObjectRef MakeProperty(const ObjectRef& manager, const QString& name, const Variant& value);

// Loads a document in the office with one load property; "private:factory/scalc" makes a new
// spreadsheet.
ObjectRef LoadDocument(const ObjectRef& manager, const QString& url, const QString& property,
                       const Variant& value);

// Makes a real one-sheet spreadsheet through the office: cell A1 holds the marker text.
void MakeSpreadsheet(Automation& automation, const QString& path, const QString& marker,
                     const SpreadsheetOptions& options = {});

// Makes an Excel workbook with macros (xlsm) through the office: cell A1 holds the marker, and
// the workbook's own module (ThisWorkbook) holds the given VBA source, where a Workbook_Open
// runs when the workbook is opened with macros allowed. The office does not store the
// workbook's code name, without which no workbook event runs; it is added to the file
// afterwards. Tells whether the file could be made.
bool MakeVbaWorkbook(Automation& automation, const QString& path, const QString& marker,
                     const QString& source);

// Sets one setting of the office's profile, as the user could in its options.
void SetOfficeSetting(Automation& automation, const QString& node, const QString& name,
                      const Variant& value);

// The text of cell A1 of a loaded spreadsheet.
QString FirstCell(const ObjectRef& document);

} // namespace dravenholt::testing
