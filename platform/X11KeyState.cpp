// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11KeyState.h"

#include <X11/keysym.h>
#include <X11/Xlib.h>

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
