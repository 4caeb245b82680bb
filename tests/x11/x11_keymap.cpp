#include "x11_keymap.h"

#include <X11/Xlib.h>

std::set<unsigned long> keysymsOnKeymap()
{
    std::set<unsigned long> result;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return result;
    int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    const int count = maxKeycode - minKeycode + 1;
    KeySym *syms = XGetKeyboardMapping(display, KeyCode(minKeycode), count, &perKeycode);
    for (int i = 0; syms && i < count * perKeycode; ++i) {
        if (syms[i] != NoSymbol)
            result.insert(syms[i]);
    }
    if (syms)
        XFree(syms);
    XCloseDisplay(display);
    return result;
}
