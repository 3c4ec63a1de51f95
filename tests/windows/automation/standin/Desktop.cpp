#include "Desktop.h"

#include "CallLog.h"
#include "Document.h"
#include "OfficeError.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace dravenholt::standin {

namespace {

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The Windows path of a file URL ("file:///C:/a%20b.ods", "file://server/share/x.ods"):
// percent-encoded bytes are UTF-8. Empty for anything else.
std::wstring PathOfUrl(const std::wstring& url)
{
    const std::wstring scheme = L"file://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return {};
    std::wstring rest = url.substr(scheme.size());
    const bool local = !rest.empty() && rest.front() == L'/';
    if (local)
        rest.erase(0, 1);
    std::string bytes;
    for (size_t i = 0; i < rest.size(); ++i) {
        const wchar_t c = rest[i];
        if (c == L'%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 &&
            HexDigit(rest[i + 2]) >= 0) {
            bytes += char(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
            i += 2;
        } else if (c < 0x80) {
            bytes += c == L'/' ? '\\' : char(c);
        } else {
            return {};
        }
    }
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                           int(bytes.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring path(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), path.data(),
                        length);
    return local ? path : L"\\\\" + path;
}

// What the file asks of its load, from its first bytes: "wait N" to take N ms, "exit" to end
// the office's process in the middle of it (a crash).
DWORD LoadTime(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char start[32] = {};
    DWORD read = 0;
    ReadFile(file, start, sizeof start - 1, &read, nullptr);
    CloseHandle(file);
    const std::string text(start, read);
    if (text.rfind("exit", 0) == 0) {
        LogLine(L"exit in the middle of the load");
        ExitProcess(3);
    }
    if (text.rfind("wait ", 0) != 0)
        return 0;
    return DWORD(std::strtoul(text.c_str() + 5, nullptr, 10));
}

} // namespace

Desktop::Desktop()
    : DispatchObject(L"Desktop", {L"loadComponentFromURL"})
{
}

Value Desktop::Answer(Access access, size_t, const std::vector<Value>& arguments)
{
    if (access != Access::Call)
        NoSuchAccess();
    RequireArguments(arguments, 4);
    const std::wstring url = arguments[0].ToText();
    arguments[1].ToText();
    arguments[2].ToInt32();
    arguments[3].ToArray();
    const std::wstring path = PathOfUrl(url);
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw OfficeError(L"com.sun.star.lang.IllegalArgumentException",
                          L"Unsupported URL <" + url + L">: \"type detection failed\"");
    if (const DWORD wait = LoadTime(path))
        Sleep(wait);
    auto* document = new Document(url);
    Value value = Value::Object(document);
    document->Release();
    return value;
}

} // namespace dravenholt::standin
