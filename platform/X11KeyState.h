// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key state from an X11 display: the server's key map, read with XQueryKeymap
// on a connection of our own, so the toolkit's connection is never disturbed.
// Where the server has the X input extension, raw key events on the same
// connection tell when a key changed, so an idle keyboard need not be read.

#include "KeyState.h"

#include <array>
#include <vector>

namespace platform {

class X11KeyState : public KeyState
{
public:
    // Opens the display named by DISPLAY (or displayName when given). When it
    // cannot be opened, available() is false and the reason says why.
    explicit X11KeyState(const QByteArray &displayName = {});
    ~X11KeyState() override;
    X11KeyState(const X11KeyState &) = delete;
    X11KeyState &operator=(const X11KeyState &) = delete;

    bool available() const override { return m_display != nullptr; }
    QString unavailableReason() const override { return m_reason; }
    DownKeys downKeys() override;
    // With the X input extension, raw key events from the whole desktop are the news.
    int changeDescriptor() const override;
    bool takeChanges() override;

private:
    void mapKeycodes();
    void watchRawKeys();

    void *m_display = nullptr; // the Xlib Display, kept opaque so no X header leaks out
    QString m_reason;
    int m_inputOpcode = -1; // the input extension's major opcode while raw keys are watched
    // For every key code of the server (0 to 255), the key it stands for, if any.
    std::array<int, 256> m_keyOfCode{};
};

} // namespace platform
