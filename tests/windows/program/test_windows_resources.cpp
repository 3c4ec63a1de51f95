// test_windows_resources EXE VERSION: reads the resources of dravenholt.exe as Explorer and the
// loader do (the version block, the icon group and its icons, the manifest) and fails, saying what
// it found, when one is missing or not what the program declares.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what, const std::wstring& found)
{
    std::printf("%s %s: %ls\n", ok ? "ok  " : "FAIL", what, found.c_str());
    if (!ok)
        ++failures;
}

std::wstring Widen(const char* text)
{
    std::wstring wide(std::strlen(text), L'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = wchar_t(static_cast<unsigned char>(text[i]));
    return wide;
}

// One value of the version block's strings, in the language its Translation names.
std::wstring VersionString(const std::vector<BYTE>& block, const wchar_t* name)
{
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &size) ||
        size < sizeof(Translation))
        return L"(no Translation)";
    wchar_t path[128];
    std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                  translation->codePage, name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &size) || size == 0)
        return L"(missing)";
    return value;
}

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names)
{
    reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(
        IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

BOOL CALLBACK CountLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

std::wstring Joined(const std::vector<std::wstring>& names)
{
    std::wstring text;
    for (const std::wstring& name : names)
        text += (text.empty() ? L"" : L", ") + name;
    return text.empty() ? L"none" : text;
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: test_windows_resources EXE VERSION\n");
        return 2;
    }
    const wchar_t* exe = argv[1];
    const std::wstring version = argv[2];

    // The version block.
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &handle);
    Check(size > 0, "version block", size > 0 ? L"present" : L"none in " + std::wstring(exe));
    if (size > 0) {
        std::vector<BYTE> block(size);
        GetFileVersionInfoW(exe, 0, size, block.data());
        const std::wstring company = VersionString(block, L"CompanyName");
        Check(company == L"Kestrivel", "CompanyName", company);
        const std::wstring product = VersionString(block, L"ProductName");
        Check(product == L"Dravenholt", "ProductName", product);
        const std::wstring productVersion = VersionString(block, L"ProductVersion");
        Check(productVersion == version, "ProductVersion", productVersion);
        const std::wstring fileVersion = VersionString(block, L"FileVersion");
        Check(fileVersion == version, "FileVersion", fileVersion);
        const std::wstring original = VersionString(block, L"OriginalFilename");
        Check(original == L"dravenholt.exe", "OriginalFilename", original);
        const std::wstring description = VersionString(block, L"FileDescription");
        Check(description.find(L"Dravenholt") != std::wstring::npos, "FileDescription",
              description);
        const std::wstring copyright = VersionString(block, L"LegalCopyright");
        Check(copyright.rfind(L"Copyright", 0) == 0, "LegalCopyright", copyright);

        // The numbers Explorer sorts by: major.minor.patch.0 of the same version.
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT fixedSize = 0;
        std::wstring numbers = L"(none)";
        if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) &&
            fixedSize >= sizeof(VS_FIXEDFILEINFO)) {
            numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                      std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                      std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                      std::to_wstring(LOWORD(fixed->dwFileVersionLS));
            if (fixed->dwProductVersionMS != fixed->dwFileVersionMS ||
                fixed->dwProductVersionLS != fixed->dwFileVersionLS)
                numbers += L" (product version differs)";
        }
        Check(numbers == version + L".0", "numeric file and product version", numbers);
    }

    HMODULE module =
        LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        Check(false, "resources", L"cannot load " + std::wstring(exe) + L" as data");
        return 1;
    }

    // The manifest: exactly one, the one the loader reads at process start, in one language
    // (a second, as MinGW's default manifest would add, leaves which one counts to chance).
    std::vector<std::wstring> manifests;
    EnumResourceNamesW(module, RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&manifests));
    Check(manifests == std::vector<std::wstring>{L"1"}, "manifest resources", Joined(manifests));
    int languages = 0;
    EnumResourceLanguagesW(module, RT_MANIFEST, MAKEINTRESOURCEW(1), CountLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    Check(languages == 1, "manifest languages", std::to_wstring(languages));
    std::string manifest;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
        if (text)
            manifest.assign(text, SizeofResource(module, found));
    }
    for (const char* part :
         {"<requestedExecutionLevel level=\"asInvoker\"", ">PerMonitorV2</dpiAwareness>",
          ">true/pm</dpiAware>", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
          "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"}) {
        const bool present = manifest.find(part) != std::string::npos;
        Check(present, "manifest says", Widen(part) + (present ? L"" : L" (not there)"));
    }

    // The icon: the group Explorer takes (the first), with the small and the large sizes, each
    // icon of it present.
    std::vector<std::wstring> groups;
    EnumResourceNamesW(module, RT_GROUP_ICON, CountName, reinterpret_cast<LONG_PTR>(&groups));
    Check(!groups.empty(), "icon groups", Joined(groups));
    std::wstring sizes;
    std::wstring lost;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON)) {
        const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        const WORD count = group ? reinterpret_cast<const WORD*>(group)[2] : 0;
        const auto* entries = reinterpret_cast<const GroupIconEntry*>(group + 6);
        for (WORD i = 0;
             i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= SizeofResource(module, found);
             ++i) {
            const int width = entries[i].width == 0 ? 256 : entries[i].width;
            sizes += L" " + std::to_wstring(width);
            if (!FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), RT_ICON))
                lost += L" " + std::to_wstring(entries[i].id);
        }
    }
    bool allSizes = true;
    for (const wchar_t* wanted : {L" 16 ", L" 32 ", L" 48 ", L" 256 "})
        allSizes = allSizes && (sizes + L" ").find(wanted) != std::wstring::npos;
    Check(allSizes, "icon 1 sizes (16, 32, 48 and 256 wanted)", sizes.empty() ? L"none" : sizes);
    Check(lost.empty(), "icons of group 1 missing", lost.empty() ? L"none" : lost);

    FreeLibrary(module);
    std::printf("%s\n", failures == 0 ? "PASS" : "FAIL");
    return failures == 0 ? 0 : 1;
}
