// add_printer NAME DRIVER: adds a local printer of that name to the spooler, with an installed
// driver (wine installs one per print server queue, named as the queue), printing to a file: a
// printer a Windows user has whose name no print server queue can have.
// Prints the spooler's printers afterwards, one per line. Exit code 1 when it cannot be added.
#include <windows.h>

#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    PRINTER_INFO_2W info{};
    info.pPrinterName = argv[1];
    info.pPortName = const_cast<wchar_t*>(L"FILE:");
    info.pDriverName = argv[2];
    info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer) {
        std::fprintf(stderr, "AddPrinterW failed: %lu\n", GetLastError());
        return 1;
    }
    ClosePrinter(printer);
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count))
        return 1;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        std::printf("%ls\n", printers[i].pPrinterName);
    return 0;
}
