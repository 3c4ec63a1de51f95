#include "CommonDialogs.h"

#include "platform/EventPump.h"
#include "platform/Failure.h"

#include <QCoreApplication>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>
#include <shlobj.h>

namespace dravenholt {

namespace {

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// "caption|patterns|caption|patterns" as the dialog takes it: each part ended by a NUL, and the
// whole by another.
std::wstring FilterText(const QString& filter)
{
    std::wstring text = Wide(filter);
    for (wchar_t& c : text) {
        if (c == L'|')
            c = L'\0';
    }
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

struct BrowserStart {
    HWND window;         // the program's, which the browser stands over
    std::wstring folder; // selected at first, when it is there
};

// Once the browser is up: it goes over the program's window, and selects the start folder (an
// empty or missing one leaves the browser where it opens).
int CALLBACK StartBrowser(HWND browser, UINT message, LPARAM, LPARAM data)
{
    if (message != BFFM_INITIALIZED)
        return 0;
    const auto& start = *reinterpret_cast<const BrowserStart*>(data);
    RECT over{};
    RECT own{};
    if (start.window && ::GetWindowRect(start.window, &over) && ::GetWindowRect(browser, &own)) {
        const int x = over.left + ((over.right - over.left) - (own.right - own.left)) / 2;
        const int y = over.top + ((over.bottom - over.top) - (own.bottom - own.top)) / 2;
        ::SetWindowPos(browser, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (!start.folder.empty())
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, LPARAM(start.folder.c_str()));
    return 0;
}

// Cancels every dialog box this thread shows: the choosers, which run their own loop.
BOOL CALLBACK CancelDialog(HWND window, LPARAM)
{
    wchar_t className[16] = {};
    if (::IsWindowVisible(window) && ::GetClassNameW(window, className, 16) &&
        std::wstring(className) == L"#32770")
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

} // namespace

CommonDialogs::CommonDialogs(Dialogs& boxes, EventPump* window)
    : m_boxes(boxes)
    , m_window(window)
{
}

bool CommonDialogs::Ending()
{
    if (m_ending || !m_window)
        return m_ending;
    // A close of the window still on its way is served first: the chooser then does not show.
    m_window->ServeUntil([] { return true; });
    return m_window->ProgramEnding();
}

MessageAnswer CommonDialogs::ShowMessage(const QString& text, const QString& title,
                                         MessageButtons buttons, MessageIcon icon) noexcept
{
    return m_boxes.ShowMessage(text, title, buttons, icon);
}

QString CommonDialogs::InputBox(const QString& prompt, const QString& title,
                                const QString& answer) noexcept
{
    return m_boxes.InputBox(prompt, title, answer);
}

QString CommonDialogs::OpenFiles(const QString& title, const QString& filter)
{
    if (Ending())
        return {};
    const std::wstring filterText = FilterText(filter);
    const std::wstring titleText = Wide(title);
    // Empty, so that a cancelled dialog answers nothing.
    std::vector<wchar_t> answer(ChooserCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ::GetActiveWindow();
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = answer.data();
    dialog.nMaxFile = DWORD(answer.size());
    dialog.lpstrTitle = titleText.c_str();
    // The read-only box ticked, several files, Explorer style, long names: 0x00280201.
    constexpr DWORD Flags = OFN_READONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_LONGNAMES;
    static_assert(Flags == 0x00280201);
    dialog.Flags = Flags;
    if (!::GetOpenFileNameW(&dialog)) {
        const DWORD error = ::CommDlgExtendedError();
        if (error == 0)
            return {}; // cancelled
        if (error == FNERR_BUFFERTOOSMALL)
            throw Failure(
                FailureCode::ChooserBufferTooSmall,
                QStringLiteral("The chosen files' names do not fit the chooser's answer"));
        throw Failure(FailureCode::Unexpected,
                      QStringLiteral("The file chooser failed (error %1)").arg(error));
    }
    // One path; or the folder, then each name: each ended by a NUL, the whole by another.
    QString text;
    for (const wchar_t* part = answer.data(); *part; part += std::wcslen(part) + 1) {
        if (!text.isEmpty())
            text += QChar(u'\0');
        text += QString::fromWCharArray(part);
    }
    return text;
}

QString CommonDialogs::ChooseFolder(const QString& title, const QString& startFolder) noexcept
{
    if (Ending())
        return {};
    // The browser runs on a thread of its own, in an apartment of its own, and the window is
    // served meanwhile. It has no owner (wine leaves a browser owned by the window unpainted):
    // the window is disabled while it shows, as an owner is.
    const std::wstring titleText = Wide(title);
    const BrowserStart start{::GetActiveWindow(), Wide(startFolder)};
    const bool disabled = start.window && !::EnableWindow(start.window, FALSE);
    std::atomic<bool> done = false;
    QString chosen;
    std::thread browsing([&] {
        m_browserThread = ::GetCurrentThreadId();
        const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        BROWSEINFOW browser{};
        browser.lpszTitle = titleText.c_str();
        browser.ulFlags = BIF_RETURNONLYFSDIRS;
        browser.lpfn = StartBrowser;
        browser.lParam = LPARAM(&start);
        if (PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&browser)) {
            // Long paths too: the buffer holds the longest path the system has. An item that is
            // no folder of the file system names no path: as cancelled.
            std::vector<wchar_t> path(32768, L'\0');
            if (::SHGetPathFromIDListEx(item, path.data(), DWORD(path.size()), GPFIDL_DEFAULT))
                chosen = QString::fromWCharArray(path.data());
            ::CoTaskMemFree(item);
        }
        if (SUCCEEDED(apartment))
            ::CoUninitialize();
        done = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}); // wakes the window
    });
    if (m_window)
        m_window->ServeUntil([&] { return done.load(); });
    browsing.join();
    m_browserThread = 0;
    if (disabled) {
        ::EnableWindow(start.window, TRUE);
        ::SetForegroundWindow(start.window);
    }
    return chosen;
}

void CommonDialogs::EndAll() noexcept
{
    m_ending = true;
    ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
    if (const DWORD browser = m_browserThread)
        ::EnumThreadWindows(browser, CancelDialog, 0);
}

} // namespace dravenholt
