#include "SpoolJob.h"

#include <winspool.h>

namespace dravenholt::standin {

namespace {

std::wstring SystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return message;
}

} // namespace

DWORD SubmitTextJob(const std::wstring& printer, const std::wstring& title, const std::string& data,
                    std::wstring& error)
{
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) {
        error = L"OpenPrinterW: " + SystemMessage(GetLastError());
        return 0;
    }
    DOC_INFO_1W document{};
    document.pDocName = const_cast<wchar_t*>(title.c_str());
    document.pDatatype = const_cast<wchar_t*>(L"RAW");
    const DWORD job = StartDocPrinterW(handle, 1, reinterpret_cast<BYTE*>(&document));
    if (job == 0) {
        error = L"StartDocPrinterW: " + SystemMessage(GetLastError());
        ClosePrinter(handle);
        return 0;
    }
    DWORD written = 0;
    bool done =
        StartPagePrinter(handle) &&
        WritePrinter(handle, const_cast<char*>(data.data()), DWORD(data.size()), &written) &&
        written == data.size() && EndPagePrinter(handle);
    if (!done)
        error = L"WritePrinter: " + SystemMessage(GetLastError());
    done = EndDocPrinter(handle) && done;
    if (!done && error.empty())
        error = L"EndDocPrinter: " + SystemMessage(GetLastError());
    ClosePrinter(handle);
    return done ? job : 0;
}

} // namespace dravenholt::standin
