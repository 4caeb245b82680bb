#pragma once

// Keyboard injection, free of Qt. On Windows the records and SendInput are
// user32's. Elsewhere this header declares records with the same names and
// layout, and a SendInput stand-in that sends the records as X11 key events.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // callers use std::min and std::max
#endif
#include <windows.h>
#else
#include <cstddef>
#include <cstdint>

using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using ULONG_PTR = std::uintptr_t;

struct MOUSEINPUT
{
    LONG dx;
    LONG dy;
    DWORD mouseData;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};

struct KEYBDINPUT
{
    WORD wVk;
    WORD wScan;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
};

struct HARDWAREINPUT
{
    DWORD uMsg;
    WORD wParamL;
    WORD wParamH;
};

struct INPUT
{
    DWORD type;
    union {
        MOUSEINPUT mi;
        KEYBDINPUT ki;
        HARDWAREINPUT hi;
    };
};

static_assert(sizeof(void *) != 8 || sizeof(INPUT) == 40, "INPUT must match 64-bit Windows");
static_assert(sizeof(void *) != 8 || offsetof(INPUT, ki) == 8, "INPUT.ki must start at byte 8");

constexpr DWORD INPUT_KEYBOARD = 1;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD KEYEVENTF_UNICODE = 0x0004;

constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_OEM_1 = 0xBA;
constexpr WORD VK_OEM_PLUS = 0xBB;
constexpr WORD VK_OEM_COMMA = 0xBC;
constexpr WORD VK_OEM_MINUS = 0xBD;
constexpr WORD VK_OEM_PERIOD = 0xBE;
constexpr WORD VK_OEM_2 = 0xBF;
constexpr WORD VK_OEM_4 = 0xDB;
constexpr WORD VK_OEM_5 = 0xDC;
constexpr WORD VK_OEM_6 = 0xDD;
constexpr WORD VK_OEM_7 = 0xDE;

// The stand-in for user32's SendInput (platform/x11). It throws
// std::runtime_error when there is no display or no XTEST to send to.
UINT SendInput(UINT cInputs, INPUT *pInputs, int cbSize);
// The stand-in binds characters without a key to spare keycodes for the
// whole run; this unbinds them.
void SendInputReleaseSpareKeycodes();
#endif

namespace tavrik::keyboard {

// Each builds one zero-initialised record and makes one SendInput call per
// event; the Unicode pair is two calls on the same record (flags 4, then 6).
void sendKeyDown(WORD vk);
void sendKeyUp(WORD vk);
void sendUnicode(WORD unit);

// Lets the system side drop what it set up for a run (on X11, the spare
// keycodes). Call it some 200 ms after the run's last key, when the target
// has surely read the keymap. Nothing to do on Windows.
void releaseAfterRun();

// Test seam: the function the operations above call instead of SendInput.
// nullptr restores the system's. Returns the previous one.
using SendInputFn = UINT (*)(UINT, INPUT *, int);
SendInputFn setSendInputForTesting(SendInputFn fn);

} // namespace tavrik::keyboard
