// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows desktop's windows behind the DesktopWindows interface.

#include "DesktopWindows.h"

namespace platform {

// Has no data members, so every call asks Windows anew and a handle is only as good as the window
// still behind it.
class Win32DesktopWindows : public DesktopWindows
{
public:
    WindowHandle findWindow(const std::optional<QString> &className,
                            const std::optional<QString> &title) override;
    WindowHandle owner(WindowHandle window) override;
    bool isMinimised(WindowHandle window) override;
    std::optional<QString> text(WindowHandle window) override;
    MenuHandle menuBar(WindowHandle window) override;
    MenuHandle subMenu(MenuHandle menu, int position) override;
    // Gives -1 for a position that opens a submenu or does not exist.
    int menuItemId(MenuHandle menu, int position) override;
    // Waits for the window to handle the command, up to timeoutMs.
    bool sendCommand(WindowHandle window, int commandId, int timeoutMs) override;
    WindowHandle dialogItem(WindowHandle dialog, int controlId) override;
    bool setText(WindowHandle window, const QString &text) override;
    // The command's numeric value goes to ShowWindow unchanged, so ShowCommand must keep the SW_
    // numbers.
    bool showWindow(WindowHandle window, ShowCommand command) override;
};

} // namespace platform
