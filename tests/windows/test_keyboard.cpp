// The INPUT records as the keyboard layer builds them, and what Windows
// delivers to a focused window when they are sent for real.

#include "platform/keyboard_input.h"
#include "win_check.h"

#include <cstddef>
#include <cstring>
#include <vector>

using namespace tavrik::keyboard;
using wintest::hex;

namespace {

// ---- records, through the test seam ----

struct Call
{
    UINT count;
    int size;
    const INPUT *address;
    unsigned char bytes[sizeof(INPUT)];
};

std::vector<Call> g_calls;

UINT recordSendInput(UINT count, INPUT *inputs, int size)
{
    Call call {count, size, inputs, {}};
    std::memcpy(call.bytes, inputs, sizeof(INPUT));
    g_calls.push_back(call);
    return count;
}

// Leaves garbage where the next record will live, so that a field left
// uninitialised shows up as non-zero.
__attribute__((noinline)) void dirtyStack()
{
    volatile unsigned char junk[512];
    for (auto &b : junk)
        b = 0xA5;
}

struct Expected
{
    WORD vk;
    WORD scan;
    DWORD flags;
};

struct RecordCase
{
    const char *name;
    void (*send)();
    std::vector<Expected> records;
    bool oneRecord; // both events on the same record
};

void checkRecord(const Call &call, const Expected &want, std::size_t index)
{
    const std::string at = "record " + std::to_string(index) + ": ";
    INPUT got;
    std::memcpy(&got, call.bytes, sizeof got);
    CHECK_MSG(call.count == 1, at + "count " + std::to_string(call.count));
    CHECK_MSG(call.size == 40, at + "size " + std::to_string(call.size));
    CHECK_MSG(got.type == INPUT_KEYBOARD, at + "type " + std::to_string(got.type));
    CHECK_MSG(got.ki.wVk == want.vk, at + "wVk " + hex(got.ki.wVk));
    CHECK_MSG(got.ki.wScan == want.scan, at + "wScan " + hex(got.ki.wScan));
    CHECK_MSG(got.ki.dwFlags == want.flags, at + "dwFlags " + hex(got.ki.dwFlags));
    CHECK_MSG(got.ki.time == 0, at + "time " + hex(got.ki.time));
    CHECK_MSG(got.ki.dwExtraInfo == 0, at + "dwExtraInfo " + hex(got.ki.dwExtraInfo));
    // The rest of the union (the mouse member is the largest) stays zero too.
    bool tailZero = true;
    for (std::size_t i = offsetof(INPUT, ki) + sizeof(KEYBDINPUT); i < sizeof(INPUT); ++i)
        tailZero = tailZero && call.bytes[i] == 0;
    CHECK_MSG(tailZero, at + "bytes after the keyboard member");
}

} // namespace

void testRecords()
{
    wintest::run("records: INPUT is 40 bytes with the keyboard member at byte 8", [] {
        CHECK(sizeof(INPUT) == 40);
        CHECK(offsetof(INPUT, ki) == 8);
        CHECK(offsetof(INPUT, ki) + offsetof(KEYBDINPUT, wScan) == 10);
        CHECK(offsetof(INPUT, ki) + offsetof(KEYBDINPUT, dwFlags) == 12);
    });

    const std::vector<RecordCase> cases = {
        {"records: key down 'A'", [] { sendKeyDown(0x41); }, {{0x41, 0, 0}}, false},
        {"records: key up VK_SHIFT", [] { sendKeyUp(VK_SHIFT); }, {{VK_SHIFT, 0, KEYEVENTF_KEYUP}}, false},
        {"records: key down and up VK_OEM_COMMA",
         [] {
             sendKeyDown(VK_OEM_COMMA);
             sendKeyUp(VK_OEM_COMMA);
         },
         {{VK_OEM_COMMA, 0, 0}, {VK_OEM_COMMA, 0, 2}},
         false},
        {"records: Unicode pair for U+00E9", [] { sendUnicode(0x00E9); }, {{0, 0x00E9, 4}, {0, 0x00E9, 6}}, true},
        {"records: Unicode pair for the high surrogate U+D83D",
         [] { sendUnicode(0xD83D); },
         {{0, 0xD83D, KEYEVENTF_UNICODE}, {0, 0xD83D, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}},
         true},
    };

    for (const RecordCase &c : cases) {
        wintest::run(c.name, [&c] {
            g_calls.clear();
            const SendInputFn previous = setSendInputForTesting(&recordSendInput);
            dirtyStack();
            c.send();
            setSendInputForTesting(previous);

            CHECK_MSG(g_calls.size() == c.records.size(), "calls " + std::to_string(g_calls.size()));
            for (std::size_t i = 0; i < g_calls.size() && i < c.records.size(); ++i)
                checkRecord(g_calls[i], c.records[i], i);
            if (c.oneRecord && g_calls.size() == 2)
                CHECK_MSG(g_calls[0].address == g_calls[1].address, "the pair uses one record");
        });
    }
}

// ---- delivery into a focused window, through user32's SendInput ----

namespace {

struct KeyMessage
{
    UINT message;
    WPARAM wParam;
    bool operator==(const KeyMessage &) const = default;
};

std::vector<KeyMessage> g_received;

LRESULT CALLBACK targetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
        g_received.push_back({message, wParam});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void pump(DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

// Pumps until `count` key messages arrived (or a generous timeout), then a
// little longer so that extra messages are seen too.
void pumpFor(std::size_t count)
{
    const ULONGLONG end = GetTickCount64() + 5000;
    while (g_received.size() < count && GetTickCount64() < end)
        pump(10);
    pump(50);
}

std::string describe(const std::vector<KeyMessage> &messages)
{
    std::string out;
    for (const KeyMessage &m : messages) {
        const char *name = m.message == WM_KEYDOWN ? "KEYDOWN"
            : m.message == WM_KEYUP                ? "KEYUP"
            : m.message == WM_CHAR                 ? "CHAR"
                                                   : nullptr;
        out += (name ? std::string(name) : hex(m.message)) + " " + hex(m.wParam) + "; ";
    }
    return out;
}

HWND makeFocusedWindow()
{
    WNDCLASSW wc {};
    wc.lpfnWndProc = targetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TavrikKeyTarget";
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Tavrik key target", WS_OVERLAPPEDWINDOW,
                                0, 0, 320, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return nullptr;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    pump(300);
    return hwnd;
}

constexpr WORD kVkPacket = 0xE7; // VK_PACKET

struct DeliveryCase
{
    std::string name;
    std::function<void()> send;
    std::vector<KeyMessage> expected;
};

std::vector<KeyMessage> press(WORD vk, wchar_t character)
{
    return {{WM_KEYDOWN, vk}, {WM_CHAR, static_cast<WPARAM>(character)}, {WM_KEYUP, vk}};
}

std::vector<KeyMessage> packet(wchar_t unit)
{
    return press(kVkPacket, unit);
}

std::vector<DeliveryCase> deliveryCases()
{
    std::vector<DeliveryCase> cases;
    cases.push_back({"delivery: Shift+A gives 'A'",
                     [] {
                         sendKeyDown(VK_SHIFT);
                         sendKeyDown('A');
                         sendKeyUp('A');
                         sendKeyUp(VK_SHIFT);
                     },
                     {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_SHIFT}}});

    // The engine's key table as a US layout answers it: each key alone
    // gives its unshifted character.
    struct Key
    {
        const char *name;
        WORD vk;
        wchar_t character;
    };
    const Key keys[] = {
        {"VK_RETURN", VK_RETURN, L'\r'},  {"VK_TAB", VK_TAB, L'\t'},       {"VK_SPACE", VK_SPACE, L' '},
        {"VK_OEM_7", VK_OEM_7, L'\''},    {"VK_OEM_COMMA", VK_OEM_COMMA, L','}, {"VK_OEM_MINUS", VK_OEM_MINUS, L'-'},
        {"VK_OEM_PERIOD", VK_OEM_PERIOD, L'.'}, {"VK_OEM_2", VK_OEM_2, L'/'}, {"VK_OEM_1", VK_OEM_1, L';'},
        {"VK_OEM_PLUS", VK_OEM_PLUS, L'='}, {"VK_OEM_4", VK_OEM_4, L'['},   {"VK_OEM_5", VK_OEM_5, L'\\'},
        {"VK_OEM_6", VK_OEM_6, L']'},
    };
    for (const Key &k : keys)
        cases.push_back({std::string("delivery: ") + k.name + " gives its character",
                         [vk = k.vk] {
                             sendKeyDown(vk);
                             sendKeyUp(vk);
                         },
                         press(k.vk, k.character)});

    cases.push_back({"delivery: every letter key without Shift gives its lower case",
                     [] {
                         for (WORD vk = 'A'; vk <= 'Z'; ++vk) {
                             sendKeyDown(vk);
                             sendKeyUp(vk);
                         }
                     },
                     [] {
                         std::vector<KeyMessage> all;
                         for (WORD vk = 'A'; vk <= 'Z'; ++vk)
                             for (const KeyMessage &m : press(vk, static_cast<wchar_t>(vk + 32)))
                                 all.push_back(m);
                         return all;
                     }()});
    cases.push_back({"delivery: every digit key gives its digit",
                     [] {
                         for (WORD vk = '0'; vk <= '9'; ++vk) {
                             sendKeyDown(vk);
                             sendKeyUp(vk);
                         }
                     },
                     [] {
                         std::vector<KeyMessage> all;
                         for (WORD vk = '0'; vk <= '9'; ++vk)
                             for (const KeyMessage &m : press(vk, static_cast<wchar_t>(vk)))
                                 all.push_back(m);
                         return all;
                     }()});

    cases.push_back({"delivery: Unicode pair for U+00E9 arrives as VK_PACKET",
                     [] { sendUnicode(0x00E9); }, packet(0x00E9)});
    cases.push_back({"delivery: Unicode pair for '!' needs no Shift", [] { sendUnicode(L'!'); }, packet(L'!')});
    cases.push_back({"delivery: U+1F600 as U+D83D then U+DE00",
                     [] {
                         sendUnicode(0xD83D);
                         sendUnicode(0xDE00);
                     },
                     [] {
                         std::vector<KeyMessage> all = packet(0xD83D);
                         for (const KeyMessage &m : packet(0xDE00))
                             all.push_back(m);
                         return all;
                     }()});
    return cases;
}

} // namespace

void testDelivery()
{
    HWND target = makeFocusedWindow();
    wintest::run("delivery: the test window has the keyboard focus", [target] {
        CHECK(target != nullptr);
        CHECK(GetForegroundWindow() == target);
        CHECK(GetFocus() == target);
    });
    if (!target)
        return;

    for (const DeliveryCase &c : deliveryCases()) {
        wintest::run(c.name, [&c] {
            pump(20);
            g_received.clear();
            c.send();
            pumpFor(c.expected.size());
            CHECK_MSG(g_received == c.expected,
                      "got " + describe(g_received) + " want " + describe(c.expected));
        });
    }
    DestroyWindow(target);
    pump(50);
}
