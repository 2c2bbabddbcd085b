// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"
#include "Win32DesktopWindows.h"
#include "Win32KeyState.h"
#include "Win32Registry.h"

namespace platform {

std::unique_ptr<Registry> systemRegistry()
{
    return std::make_unique<Win32Registry>();
}

std::unique_ptr<DesktopWindows> otherProgramWindows()
{
    return std::make_unique<Win32DesktopWindows>();
}

std::unique_ptr<KeyState> systemKeyState()
{
    return std::make_unique<Win32KeyState>();
}

} // namespace platform
