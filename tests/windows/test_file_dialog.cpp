// The open-file dialog, shown for real and driven from a helper thread the
// way a user would: closed, or given a file name and confirmed.

#include "platform/windows/file_dialog_windows.h"
#include "win_check.h"

#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using wintest::hex;
using wintest::printable;

namespace {

constexpr const wchar_t *kTitle = L"Select a DOCX file";

struct Seen
{
    bool foundByTitle = false;
    std::vector<std::vector<std::wstring>> comboItems; // one list per combo box
    std::vector<std::wstring> listed;                  // the file list's items
    bool openAfterOk = false;
};

std::wstring windowClass(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

BOOL CALLBACK collectChild(HWND child, LPARAM param)
{
    auto *seen = reinterpret_cast<Seen *>(param);
    const std::wstring cls = windowClass(child);
    if (cls == L"ComboBox" && IsWindowVisible(child)) {
        std::vector<std::wstring> items;
        const LRESULT count = SendMessageW(child, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            if (SendMessageW(child, CB_GETLBTEXTLEN, i, 0) < 255)
                SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        seen->comboItems.push_back(items);
    } else if (cls == L"SysListView32") {
        const LRESULT count = SendMessageW(child, LVM_GETITEMCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            LVITEMW item {};
            item.iSubItem = 0;
            item.cchTextMax = 256;
            item.pszText = text;
            SendMessageW(child, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            seen->listed.push_back(text);
        }
    }
    return TRUE;
}

BOOL CALLBACK closeThreadWindow(HWND hwnd, LPARAM)
{
    if (IsWindowVisible(hwnd))
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

enum class Action { Close, Ok };

int g_shown = 0; // dialogs shown through the production code

// Finds the dialog from a second thread, notes what it shows, then acts.
class Driver
{
public:
    // waitForList: the dialog was opened on a folder with a file in it, so
    // its list fills in a moment.
    Driver(Action action, DWORD uiThread, bool waitForList = false)
        : m_action(action), m_uiThread(uiThread), m_waitForList(waitForList)
    {
        m_thread = std::thread([this] { drive(); });
    }
    ~Driver() { finish(); }

    // Call after Show returned.
    const Seen &finish()
    {
        m_showReturned = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_seen;
    }

private:
    static Seen found()
    {
        Seen seen;
        seen.foundByTitle = true;
        return seen;
    }

    HWND findDialog()
    {
        HWND hwnd = FindWindowW(nullptr, kTitle);
        if (hwnd && GetWindowThreadProcessId(hwnd, nullptr) == m_uiThread && IsWindowVisible(hwnd))
            return hwnd;
        return nullptr;
    }

    void drive()
    {
        const ULONGLONG deadline = GetTickCount64() + 20000;
        HWND dialog = nullptr;
        while (!m_showReturned && !(dialog = findDialog()) && GetTickCount64() < deadline)
            Sleep(20);
        if (!dialog) {
            // Not found by its title: close whatever the UI thread shows so
            // that Show returns and the failure is reported, not a hang.
            while (!m_showReturned) {
                EnumThreadWindows(m_uiThread, closeThreadWindow, 0);
                Sleep(200);
            }
            return;
        }
        const ULONGLONG listDeadline = GetTickCount64() + 5000;
        for (;;) {
            Sleep(100);
            m_seen = found();
            EnumChildWindows(dialog, collectChild, reinterpret_cast<LPARAM>(&m_seen));
            if (!m_waitForList || !m_seen.listed.empty() || GetTickCount64() > listDeadline)
                break;
        }
        Sleep(200); // and no more items come
        m_seen = found();
        EnumChildWindows(dialog, collectChild, reinterpret_cast<LPARAM>(&m_seen));

        if (m_action == Action::Ok) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            for (int i = 0; i < 50 && !m_showReturned; ++i)
                Sleep(20);
            m_seen.openAfterOk = !m_showReturned && IsWindow(dialog);
        }
        // A refusal leaves the dialog (and perhaps a message box) open.
        while (!m_showReturned) {
            EnumThreadWindows(m_uiThread, closeThreadWindow, 0);
            Sleep(200);
        }
    }

    Action m_action;
    DWORD m_uiThread;
    bool m_waitForList;
    Seen m_seen;
    std::atomic<bool> m_showReturned {false};
    std::thread m_thread;
};

std::wstring tempFolder()
{
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    std::wstring dir = std::wstring(base) + L"tavrik dialog " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

void writeFile(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK_MSG(file != INVALID_HANDLE_VALUE, printable(path));
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, "PK", 2, &written, nullptr);
        CloseHandle(file);
    }
}

struct Outcome
{
    HRESULT hr = E_FAIL;
    bool chosen = false;
    std::wstring path;
    bool hookCalled = false;
    FILEOPENDIALOGOPTIONS options = 0;
    Seen seen;
};

// Shows the production dialog; the hook may open it on a folder and type a
// file name, as a user would, before the driver acts.
Outcome showDriven(Action action, const std::wstring &folder, const std::wstring &fileName)
{
    Outcome out;
    std::unique_ptr<Driver> driver;
    const DWORD uiThread = GetCurrentThreadId();
    out.hr = tavrik::win::showDocxOpenDialog(out.path, out.chosen, [&](IFileOpenDialog *dialog) {
        out.hookCalled = true;
        ++g_shown;
        dialog->GetOptions(&out.options);
        if (!folder.empty()) {
            IShellItem *item = nullptr;
            if (SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem,
                                                      reinterpret_cast<void **>(&item)))) {
                dialog->SetFolder(item);
                item->Release();
            }
        }
        if (!fileName.empty())
            dialog->SetFileName(fileName.c_str());
        driver = std::make_unique<Driver>(action, uiThread, !folder.empty());
    });
    if (driver)
        out.seen = driver->finish();
    return out;
}

// Ends the calling thread's apartment, one CoUninitialize at a time, and
// returns how many references it had (-1 if it was multithreaded).
int apartmentDepth()
{
    for (int depth = 0; depth < 64; ++depth) {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (hr == S_OK) {
            CoUninitialize();
            return depth;
        }
        if (hr == S_FALSE) {
            CoUninitialize();
            return -1;
        }
        CoUninitialize();
    }
    return 64;
}

// The apartment references that one Show of the system's dialog leaves on
// its thread, beyond the caller's own.
int referencesLeftByOneShow()
{
    int left = -1;
    std::thread([&left] {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
            return;
        IFileOpenDialog *dialog = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                       reinterpret_cast<void **>(&dialog)))) {
            dialog->SetTitle(kTitle);
            Driver driver(Action::Close, GetCurrentThreadId());
            dialog->Show(nullptr);
            driver.finish();
            dialog->Release();
        }
        left = apartmentDepth() - 1;
    }).join();
    return left;
}

FILEOPENDIALOGOPTIONS defaultOptions()
{
    IFileOpenDialog *dialog = nullptr;
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                   reinterpret_cast<void **>(&dialog)))) {
        dialog->GetOptions(&options);
        dialog->Release();
    }
    return options;
}

std::string describe(const Seen &seen)
{
    std::string out = "combos:";
    for (const auto &items : seen.comboItems) {
        out += " [";
        for (const auto &i : items)
            out += printable(i) + "|";
        out += "]";
    }
    out += " listed:";
    for (const auto &i : seen.listed)
        out += " " + printable(i);
    return out;
}

} // namespace

void testFileDialog()
{
    const std::wstring folder = tempFolder();
    const std::wstring docx = folder + L"\\report one.docx";
    const std::wstring text = folder + L"\\notes.txt";
    writeFile(docx);
    writeFile(text);

    // COM on this thread in the wrong mode: the dialog must fail with that
    // error, not show, and the next call must try again.
    wintest::run("dialog: a failed COM initialisation is reported", [] {
        const HRESULT mta = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CHECK_MSG(mta == S_OK, hex(static_cast<unsigned long>(mta)));
        bool hookCalled = false;
        std::wstring path = L"stale";
        bool chosen = true;
        const HRESULT hr = tavrik::win::showDocxOpenDialog(path, chosen, [&](IFileOpenDialog *) { hookCalled = true; });
        CHECK_MSG(hr == RPC_E_CHANGED_MODE, hex(static_cast<unsigned long>(hr)));
        CHECK(!chosen);
        CHECK(path.empty());
        CHECK(!hookCalled);
        CoUninitialize();
    });

    // Opened on a folder that holds a .docx and a .txt, so that the filter
    // shows in what the dialog lists.
    wintest::run("dialog: closed without a choice, it reports no file; settings as shown", [&] {
        const Outcome o = showDriven(Action::Close, folder, {});
        const FILEOPENDIALOGOPTIONS defaults = defaultOptions(); // COM is up now
        CHECK_MSG(o.hr == S_OK, hex(static_cast<unsigned long>(o.hr)));
        CHECK(o.hookCalled);
        CHECK(!o.chosen);
        CHECK(o.path.empty());
        CHECK_MSG(o.options == (defaults | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST),
                  hex(o.options) + " from defaults " + hex(defaults));
        CHECK_MSG(o.seen.foundByTitle, "no window titled \"Select a DOCX file\"");

        std::vector<std::vector<std::wstring>> filled;
        for (const auto &items : o.seen.comboItems)
            if (!items.empty())
                filled.push_back(items);
        const std::vector<std::vector<std::wstring>> oneType = {{L"Word Documents (*.docx)"}};
        CHECK_MSG(filled == oneType, describe(o.seen));
        const std::vector<std::wstring> listed = {L"report one.docx"};
        CHECK_MSG(o.seen.listed == listed, describe(o.seen));
    });

    wintest::run("dialog: a chosen existing file comes back as its full path", [&] {
        const Outcome o = showDriven(Action::Ok, {}, docx);
        CHECK_MSG(o.hr == S_OK, hex(static_cast<unsigned long>(o.hr)));
        CHECK(o.chosen);
        CHECK_MSG(o.path == docx, printable(o.path));
    });

    wintest::run("dialog: the default extension completes a bare name", [&] {
        const Outcome o = showDriven(Action::Ok, {}, folder + L"\\report one");
        CHECK_MSG(o.hr == S_OK, hex(static_cast<unsigned long>(o.hr)));
        CHECK(o.chosen);
        CHECK_MSG(o.path == docx, printable(o.path));
    });

    wintest::run("dialog: a file that does not exist is refused", [&] {
        const Outcome o = showDriven(Action::Ok, {}, folder + L"\\missing.docx");
        CHECK_MSG(o.hr == S_OK, hex(static_cast<unsigned long>(o.hr)));
        CHECK(o.seen.openAfterOk);
        CHECK(!o.chosen);
        CHECK(o.path.empty());
    });

    // Every dialog above ran on this thread after the failed attempt; only
    // the first may have initialised COM. Wine's dialog itself leaves one
    // apartment reference behind per Show, so that is measured on a thread
    // of our own and allowed for.
    wintest::run("dialog: COM is initialised once for all dialogs", [] {
        const int leak = referencesLeftByOneShow();
        const int depth = apartmentDepth();
        CHECK_MSG(leak >= 0 && depth == 1 + g_shown * leak,
                  "apartment references " + std::to_string(depth) + " after " + std::to_string(g_shown)
                      + " dialogs, each leaving " + std::to_string(leak));
    });

    DeleteFileW(docx.c_str());
    DeleteFileW(text.c_str());
    RemoveDirectoryW(folder.c_str());
}
