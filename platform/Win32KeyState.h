// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key state from the Windows desktop: GetAsyncKeyState for each watched key.

#include "KeyState.h"

namespace platform {

class Win32KeyState : public KeyState
{
public:
    bool available() const override { return true; }
    QString unavailableReason() const override { return {}; }
    DownKeys downKeys() override;
};

} // namespace platform
