// SendInput for X11: each keyboard record becomes an XTest key event.
//
// Virtual keys go to the keycodes of their US keysyms. Unicode records go to
// the keysym of their code point; a keysym that is not on the keymap gets a
// spare keycode of its own for the whole run, because Qt reads the keymap
// lazily and re-binding a keycode between characters garbles the text.

#include "platform/keyboard_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

KeySym keysymForVk(WORD vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A'); // Shift comes as a record of its own
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    switch (vk) {
    case VK_SHIFT: return XK_Shift_L;
    case VK_SPACE: return XK_space;
    case VK_TAB: return XK_Tab;
    case VK_RETURN: return XK_Return;
    case VK_OEM_7: return XK_apostrophe;
    case VK_OEM_COMMA: return XK_comma;
    case VK_OEM_MINUS: return XK_minus;
    case VK_OEM_PERIOD: return XK_period;
    case VK_OEM_2: return XK_slash;
    case VK_OEM_1: return XK_semicolon;
    case VK_OEM_PLUS: return XK_equal;
    case VK_OEM_4: return XK_bracketleft;
    case VK_OEM_5: return XK_backslash;
    case VK_OEM_6: return XK_bracketright;
    default: return NoSymbol;
    }
}

KeySym keysymForCodePoint(char32_t cp)
{
    // ASCII and Latin-1 keysyms are the code points themselves.
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF))
        return KeySym(cp);
    return KeySym(0x1000000 + cp);
}

bool isHighSurrogate(WORD u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(WORD u) { return u >= 0xDC00 && u <= 0xDFFF; }

class XTestKeyboard
{
public:
    static XTestKeyboard &instance()
    {
        static XTestKeyboard keyboard;
        return keyboard;
    }

    ~XTestKeyboard()
    {
        if (!m_display)
            return;
        releaseHeldKeys();
        releaseSpares();
        XCloseDisplay(m_display);
    }

    void send(const KEYBDINPUT &ki)
    {
        open();
        const bool up = ki.dwFlags & KEYEVENTF_KEYUP;
        if (ki.dwFlags & KEYEVENTF_UNICODE)
            sendUnicode(ki.wScan, up);
        else
            sendVk(ki.wVk, up);
        XSync(m_display, False);
    }

    void releaseSpares()
    {
        if (!m_display)
            return;
        bool changed = false;
        for (Spare &spare : m_spares) {
            if (spare.keysym == NoSymbol)
                continue;
            bind(spare.keycode, NoSymbol);
            spare.keysym = NoSymbol;
            changed = true;
        }
        if (changed)
            XSync(m_display, False);
        // Someone else may change the keymap between runs: read it afresh.
        m_mapStale = true;
    }

private:
    struct Spare
    {
        KeyCode keycode;
        KeySym keysym = NoSymbol;
        std::uint64_t lastUse = 0;
    };

    struct Key
    {
        KeyCode keycode;
        bool shifted;
    };

    // Opened on first use, so that nothing needs a display until something
    // is typed; a failure is reported every time, never cached.
    void open()
    {
        if (!m_display) {
            const char *name = std::getenv("DISPLAY");
            if (!name || !*name)
                throw std::runtime_error("no X display to type into (DISPLAY is not set)");
            Display *display = XOpenDisplay(nullptr);
            if (!display)
                throw std::runtime_error(std::string("cannot open the X display ") + name);
            int event, error, major, minor;
            if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
                XCloseDisplay(display);
                throw std::runtime_error(std::string("the X display ") + name
                                         + " has no XTEST extension");
            }
            m_display = display;
            m_mapStale = true;
        }
        if (m_mapStale)
            readKeymap();
    }

    void readKeymap()
    {
        int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
        XDisplayKeycodes(m_display, &minKeycode, &maxKeycode);
        const int count = maxKeycode - minKeycode + 1;
        KeySym *syms = XGetKeyboardMapping(m_display, KeyCode(minKeycode), count, &perKeycode);
        if (!syms)
            throw std::runtime_error("cannot read the X keyboard mapping");
        m_minKeycode = minKeycode;
        m_perKeycode = perKeycode;
        m_map.assign(syms, syms + std::size_t(count) * std::size_t(perKeycode));
        XFree(syms);

        m_spares.clear();
        for (int i = 0; i < count; ++i) {
            bool empty = true;
            for (int level = 0; level < perKeycode && empty; ++level)
                empty = m_map[std::size_t(i * perKeycode + level)] == NoSymbol;
            if (empty)
                m_spares.push_back({ KeyCode(minKeycode + i) });
        }
        m_shiftKeycode = XKeysymToKeycode(m_display, XK_Shift_L);
        m_mapStale = false;
    }

    // The keycode that gives the keysym on the first or second (Shift) level.
    std::optional<Key> findOnKeymap(KeySym keysym) const
    {
        const int levels = std::min(m_perKeycode, 2);
        for (std::size_t i = 0; i * std::size_t(m_perKeycode) < m_map.size(); ++i) {
            for (int level = 0; level < levels; ++level) {
                if (m_map[i * std::size_t(m_perKeycode) + std::size_t(level)] == keysym)
                    return Key { KeyCode(m_minKeycode + int(i)), level == 1 };
            }
        }
        return std::nullopt;
    }

    void bind(KeyCode keycode, KeySym keysym)
    {
        // The same keysym on both levels, so Shift makes no difference.
        std::vector<KeySym> syms(std::size_t(m_perKeycode), NoSymbol);
        syms[0] = keysym;
        if (m_perKeycode > 1)
            syms[1] = keysym;
        XChangeKeyboardMapping(m_display, keycode, m_perKeycode, syms.data(), 1);
        const std::size_t at = std::size_t(keycode - m_minKeycode) * std::size_t(m_perKeycode);
        std::copy(syms.begin(), syms.end(), m_map.begin() + std::ptrdiff_t(at));
    }

    Key keyFor(KeySym keysym)
    {
        for (Spare &spare : m_spares) {
            if (spare.keysym == keysym) {
                spare.lastUse = ++m_useClock;
                return { spare.keycode, false };
            }
        }
        if (auto key = findOnKeymap(keysym))
            return *key;
        if (m_spares.empty())
            throw std::runtime_error("the X keyboard mapping has no free keycode for characters "
                                     "without a key");
        // A free spare, else the one least recently used.
        Spare *chosen = &m_spares.front();
        for (Spare &spare : m_spares) {
            if (spare.keysym == NoSymbol) {
                chosen = &spare;
                break;
            }
            if (spare.lastUse < chosen->lastUse)
                chosen = &spare;
        }
        bind(chosen->keycode, keysym);
        // Our own look-ups, and the key event that follows, must see the new binding.
        XSync(m_display, False);
        chosen->keysym = keysym;
        chosen->lastUse = ++m_useClock;
        return { chosen->keycode, false };
    }

    void press(KeyCode keycode, bool down)
    {
        XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    }

    void sendVk(WORD vk, bool up)
    {
        const KeySym keysym = keysymForVk(vk);
        if (keysym == NoSymbol)
            return; // no key of ours: dropped, as the system would
        const KeyCode keycode = vk == VK_SHIFT && m_shiftKeycode ? m_shiftKeycode
                                                                   : keyFor(keysym).keycode;
        press(keycode, !up);
        if (vk == VK_SHIFT)
            m_shiftHeld = !up;
    }

    void sendUnicode(WORD unit, bool up)
    {
        if (up) {
            if (m_held && m_heldUnit == unit)
                releaseHeldKeys();
            return;
        }
        // A pair's halves alone type nothing: keep the high one for its low one.
        if (isHighSurrogate(unit)) {
            m_pendingHigh = unit;
            return;
        }
        char32_t cp = unit;
        if (isLowSurrogate(unit)) {
            if (!m_pendingHigh)
                return;
            cp = 0x10000 + ((char32_t(m_pendingHigh) - 0xD800) << 10) + (unit - 0xDC00);
        }
        m_pendingHigh = 0;
        releaseHeldKeys();

        const Key key = keyFor(keysymForCodePoint(cp));
        m_heldShift = key.shifted && !m_shiftHeld && m_shiftKeycode;
        if (m_heldShift)
            press(m_shiftKeycode, true);
        press(key.keycode, true);
        m_held = key.keycode;
        m_heldUnit = unit;
    }

    void releaseHeldKeys()
    {
        if (m_held)
            press(m_held, false);
        if (m_heldShift)
            press(m_shiftKeycode, false);
        m_held = 0;
        m_heldShift = false;
    }

    Display *m_display = nullptr;
    bool m_mapStale = true;
    int m_minKeycode = 0;
    int m_perKeycode = 0;
    std::vector<KeySym> m_map;
    std::vector<Spare> m_spares;
    std::uint64_t m_useClock = 0;
    KeyCode m_shiftKeycode = 0;
    bool m_shiftHeld = false;

    WORD m_pendingHigh = 0;
    KeyCode m_held = 0;
    WORD m_heldUnit = 0;
    bool m_heldShift = false;
};

} // namespace

UINT SendInput(UINT cInputs, INPUT *pInputs, int cbSize)
{
    if (!pInputs || cbSize != int(sizeof(INPUT)))
        return 0;
    UINT sent = 0;
    for (UINT i = 0; i < cInputs; ++i) {
        if (pInputs[i].type != INPUT_KEYBOARD)
            continue;
        XTestKeyboard::instance().send(pInputs[i].ki);
        ++sent;
    }
    return sent;
}

void SendInputReleaseSpareKeycodes()
{
    XTestKeyboard::instance().releaseSpares();
}
