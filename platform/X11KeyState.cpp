// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11KeyState.h"

#include <X11/keysym.h>
#include <X11/Xlib.h>
#ifdef NAVORIA_HAVE_XI
#include <X11/extensions/XInput2.h>
#endif

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

const int NoKey = -1;

// The key symbols that count as each key. Letters are looked up in lower case,
// the way the key map's first column names them.
const std::pair<KeySym, Key> symbolKeys[] = {
    {XK_Shift_L, Key::Shift}, {XK_Shift_R, Key::Shift}, {XK_Alt_L, Key::Alt},
    {XK_Alt_R, Key::Alt},     {XK_Meta_L, Key::Alt},    {XK_Meta_R, Key::Alt},
    {XK_Escape, Key::Escape},
};

std::optional<Key> keyOfSymbol(KeySym symbol)
{
    for (const auto &[known, key] : symbolKeys)
        if (symbol == known)
            return key;
    if (symbol >= XK_F1 && symbol <= XK_F12)
        return functionKey(static_cast<int>(symbol - XK_F1) + 1);
    if (symbol >= XK_a && symbol <= XK_z)
        return letterKey(static_cast<char>('A' + (symbol - XK_a)));
    if (symbol >= XK_A && symbol <= XK_Z)
        return letterKey(static_cast<char>('A' + (symbol - XK_A)));
    return std::nullopt;
}

Display *display(void *opaque)
{
    return static_cast<Display *>(opaque);
}

} // namespace

X11KeyState::X11KeyState(const QByteArray &displayName)
{
    m_keyOfCode.fill(NoKey);
    const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    if (name.isEmpty()) {
        m_reason = QStringLiteral("This desktop has no X11 display, so keys pressed while "
                                  "another program has the focus cannot be seen.");
        return;
    }
    m_display = XOpenDisplay(name.constData());
    if (!m_display) {
        m_reason = QStringLiteral("The X11 display %1 cannot be opened, so keys pressed while "
                                  "another program has the focus cannot be seen.")
                       .arg(QString::fromLocal8Bit(name));
        return;
    }
    mapKeycodes();
    watchRawKeys();
}

X11KeyState::~X11KeyState()
{
    if (m_display)
        XCloseDisplay(display(m_display));
}

// Which key codes carry the keys we watch, from the server's keyboard mapping.
// A key counts whichever of the first two symbols of its code names it, so both
// Shift keys, both Alt keys and a letter on any layout are found.
void X11KeyState::mapKeycodes()
{
    Display *x = display(m_display);
    int first = 0;
    int last = 0;
    XDisplayKeycodes(x, &first, &last);
    int perCode = 0;
    KeySym *symbols =
        XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!symbols)
        return;
    for (int code = first; code <= last && code < static_cast<int>(m_keyOfCode.size()); ++code) {
        for (int column = 0; column < std::min(perCode, 2); ++column) {
            const KeySym symbol = symbols[(code - first) * perCode + column];
            if (const std::optional<Key> key = keyOfSymbol(symbol)) {
                m_keyOfCode[static_cast<size_t>(code)] = static_cast<int>(*key);
                break;
            }
        }
    }
    XFree(symbols);
}

// Raw key events come from every keyboard whichever window has the focus (input
// extension 2.1 and later deliver them even while another client grabs the keys).
void X11KeyState::watchRawKeys()
{
#ifdef NAVORIA_HAVE_XI
    Display *x = display(m_display);
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(x, "XInputExtension", &opcode, &event, &error))
        return;
    int major = 2;
    int minor = 1;
    if (XIQueryVersion(x, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1))
        return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    if (XISelectEvents(x, DefaultRootWindow(x), &mask, 1) != Success)
        return;
    XFlush(x);
    m_inputOpcode = opcode;
#endif
}

int X11KeyState::changeDescriptor() const
{
    return m_display && m_inputOpcode >= 0 ? ConnectionNumber(display(m_display)) : -1;
}

// Empties the connection's queue: raw key events are news of a change; a new
// keyboard mapping (another layout) is taken at once.
bool X11KeyState::takeChanges()
{
    if (!m_display)
        return false;
    Display *x = display(m_display);
    bool changed = false;
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request == MappingKeyboard) {
                m_keyOfCode.fill(NoKey);
                mapKeycodes();
            }
        } else if (event.type == GenericEvent && event.xcookie.extension == m_inputOpcode) {
            changed = true;
        }
    }
    return changed;
}

DownKeys X11KeyState::downKeys()
{
    DownKeys down;
    if (!m_display)
        return down;
    char map[32] = {};
    XQueryKeymap(display(m_display), map);
    for (size_t code = 0; code < m_keyOfCode.size(); ++code) {
        if (m_keyOfCode[code] == NoKey)
            continue;
        const auto byte = static_cast<unsigned char>(map[code / 8]);
        if (byte & (1U << (code % 8)))
            down.set(static_cast<Key>(m_keyOfCode[code]));
    }
    return down;
}

} // namespace platform
