// dialog_state folder TITLE: the folder that the shell's folder browser whose title starts with
// TITLE has selected, as its tree names it: the items from the top down to the selected one.
// dialog_state files TITLE: the names that the file list of the open-file dialog whose title
// starts with TITLE shows.
// One a line, in UTF-8. Exit code 1 when there is no such window, or it shows nothing of the
// kind yet. The dialog belongs to another process: its controls are read through memory taken
// in that process, as the controls' messages write into the caller's address space.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring text; // a title's start, or a class
    HWND found = nullptr;
};

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, int(std::size(text)));
    return text;
}

BOOL CALLBACK FindTitled(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && WindowText(window).rfind(search.text, 0) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindClass(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Search*>(data);
    wchar_t name[64] = {};
    if (GetClassNameW(window, name, int(std::size(name))) && search.text == name) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND Control(const std::wstring& title, const std::wstring& className)
{
    Search dialog{title};
    EnumWindows(FindTitled, LPARAM(&dialog));
    if (!dialog.found)
        return nullptr;
    Search control{className};
    EnumChildWindows(dialog.found, FindClass, LPARAM(&control));
    return control.found;
}

// Memory in the control's process, for a structure and the text it asks for.
class RemoteBuffer final {
    static constexpr size_t Size = 4096;
    static constexpr size_t TextOffset = 256;

public:
    explicit RemoteBuffer(HWND control)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(control, &pid);
        m_process =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process)
            m_memory = static_cast<BYTE*>(
                VirtualAllocEx(m_process, nullptr, Size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    ~RemoteBuffer()
    {
        if (m_memory)
            VirtualFreeEx(m_process, m_memory, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool IsValid() const { return m_memory != nullptr; }
    // Where the text goes, after the structure.
    wchar_t* Text() const { return reinterpret_cast<wchar_t*>(m_memory + TextOffset); }
    static constexpr int TextCapacity = int((Size - TextOffset) / sizeof(wchar_t));

    template <typename Item> LPARAM Put(const Item& item) const
    {
        static_assert(sizeof(Item) <= TextOffset);
        WriteProcessMemory(m_process, m_memory, &item, sizeof item, nullptr);
        return LPARAM(m_memory);
    }
    std::wstring ReadText() const
    {
        std::vector<wchar_t> text(size_t(TextCapacity) + 1, L'\0');
        ReadProcessMemory(m_process, Text(), text.data(), size_t(TextCapacity) * sizeof(wchar_t),
                          nullptr);
        return text.data();
    }

private:
    HANDLE m_process = nullptr;
    BYTE* m_memory = nullptr;
};

std::wstring TreeItemText(HWND tree, const RemoteBuffer& buffer, HTREEITEM item)
{
    TVITEMW asked{};
    asked.mask = TVIF_TEXT | TVIF_HANDLE;
    asked.hItem = item;
    asked.pszText = buffer.Text();
    asked.cchTextMax = RemoteBuffer::TextCapacity;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, buffer.Put(asked)))
        return {};
    return buffer.ReadText();
}

std::vector<std::wstring> SelectedFolder(const std::wstring& title)
{
    const HWND tree = Control(title, WC_TREEVIEWW);
    if (!tree)
        return {};
    const RemoteBuffer buffer(tree);
    if (!buffer.IsValid())
        return {};
    std::vector<std::wstring> items;
    auto item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    while (item) {
        items.insert(items.begin(), TreeItemText(tree, buffer, item));
        item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(item)));
    }
    return items;
}

std::vector<std::wstring> FilesShown(const std::wstring& title)
{
    const HWND list = Control(title, WC_LISTVIEWW);
    if (!list)
        return {};
    const RemoteBuffer buffer(list);
    if (!buffer.IsValid())
        return {};
    std::vector<std::wstring> names;
    const auto count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMW asked{};
        asked.iSubItem = 0;
        asked.pszText = buffer.Text();
        asked.cchTextMax = RemoteBuffer::TextCapacity;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), buffer.Put(asked));
        names.push_back(buffer.ReadText());
    }
    return names;
}

void PrintLine(const std::wstring& line)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), utf8.data(), bytes, nullptr,
                        nullptr);
    utf8 += '\n';
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const std::wstring what = argv[1];
    std::vector<std::wstring> lines;
    if (what == L"folder")
        lines = SelectedFolder(argv[2]);
    else if (what == L"files")
        lines = FilesShown(argv[2]);
    else
        return 2;
    for (const std::wstring& line : lines)
        PrintLine(line);
    return lines.empty() ? 1 : 0;
}
