// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32KeyState.h"

#include <windows.h>

namespace platform {

namespace {

int virtualKey(Key key)
{
    const int index = static_cast<int>(key);
    switch (key) {
    case Key::Shift:
        return VK_SHIFT;
    case Key::Alt:
        return VK_MENU;
    case Key::Escape:
        return VK_ESCAPE;
    default:
        break;
    }
    if (index >= static_cast<int>(Key::F1) && index <= static_cast<int>(Key::F12))
        return VK_F1 + (index - static_cast<int>(Key::F1));
    return 'A' + (index - static_cast<int>(Key::A));
}

} // namespace

// A key is down when the top bit of its state is set.
DownKeys Win32KeyState::downKeys()
{
    DownKeys down;
    for (int index = 0; index < KeyCount; ++index) {
        const auto key = static_cast<Key>(index);
        if (GetAsyncKeyState(virtualKey(key)) < 0)
            down.set(key);
    }
    return down;
}

} // namespace platform
