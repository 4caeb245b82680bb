#include "platform/keyboard_input.h"

namespace tavrik::keyboard {
namespace {

SendInputFn g_sendInput = nullptr;

void send(INPUT &record)
{
    // The count of accepted events is deliberately not examined.
    if (g_sendInput)
        g_sendInput(1, &record, sizeof(INPUT));
    else
        SendInput(1, &record, sizeof(INPUT));
}

void sendKey(WORD vk, DWORD flags)
{
    INPUT record {};
    record.type = INPUT_KEYBOARD;
    record.ki.wVk = vk;
    record.ki.dwFlags = flags;
    send(record);
}

} // namespace

void sendKeyDown(WORD vk)
{
    sendKey(vk, 0);
}

void sendKeyUp(WORD vk)
{
    sendKey(vk, KEYEVENTF_KEYUP);
}

void sendUnicode(WORD unit)
{
    INPUT record {};
    record.type = INPUT_KEYBOARD;
    record.ki.wScan = unit;
    record.ki.dwFlags = KEYEVENTF_UNICODE;
    send(record);
    record.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    send(record);
}

void releaseAfterRun()
{
#ifndef _WIN32
    SendInputReleaseSpareKeycodes();
#endif
}

SendInputFn setSendInputForTesting(SendInputFn fn)
{
    SendInputFn previous = g_sendInput;
    g_sendInput = fn;
    return previous;
}

} // namespace tavrik::keyboard
