// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32DesktopWindows.h"

#include <windows.h>

#include <iterator>

namespace platform {

namespace {

// Carries each call of the interface to the Win32 function that does the work, keeping nothing
// between calls. Handles cross the interface as plain integers: hwnd() and hmenu() turn them back
// into pointers and handle() does the reverse, so a null handle from Windows comes out as 0.
HWND hwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(static_cast<quintptr>(window));
}

HMENU hmenu(MenuHandle menu)
{
    return reinterpret_cast<HMENU>(static_cast<quintptr>(menu));
}

template <typename Handle> quint64 handle(Handle h)
{
    return static_cast<quint64>(reinterpret_cast<quintptr>(h));
}

// A null pointer makes FindWindowW accept any class or title. The pointer borrows the QString's
// own buffer, so it is good only while that string lives unchanged.
const wchar_t *wideOrNull(const std::optional<QString> &text)
{
    return text ? reinterpret_cast<const wchar_t *>(text->utf16()) : nullptr;
}

} // namespace

WindowHandle Win32DesktopWindows::findWindow(const std::optional<QString> &className,
                                             const std::optional<QString> &title)
{
    return handle(FindWindowW(wideOrNull(className), wideOrNull(title)));
}

WindowHandle Win32DesktopWindows::owner(WindowHandle window)
{
    return handle(GetWindow(hwnd(window), GW_OWNER));
}

bool Win32DesktopWindows::isMinimised(WindowHandle window)
{
    return IsIconic(hwnd(window)) != 0;
}

std::optional<QString> Win32DesktopWindows::text(WindowHandle window)
{
    // GetWindowTextW returns 0 both for an untitled window and for a bad handle; this check keeps
    // "no window" apart from an empty title.
    if (!IsWindow(hwnd(window)))
        return std::nullopt;
    wchar_t buffer[512] = {};
    // The count includes the terminator, so a title longer than 511 characters is cut there.
    const int length = GetWindowTextW(hwnd(window), buffer, int(std::size(buffer)));
    return QString::fromWCharArray(buffer, length);
}

MenuHandle Win32DesktopWindows::menuBar(WindowHandle window)
{
    return handle(GetMenu(hwnd(window)));
}

MenuHandle Win32DesktopWindows::subMenu(MenuHandle menu, int position)
{
    return handle(GetSubMenu(hmenu(menu), position));
}

int Win32DesktopWindows::menuItemId(MenuHandle menu, int position)
{
    // For a submenu or a missing position Windows returns 0xFFFFFFFF, which the cast turns into
    // -1.
    return static_cast<int>(GetMenuItemID(hmenu(menu), position));
}

bool Win32DesktopWindows::sendCommand(WindowHandle window, int commandId, int timeoutMs)
{
    DWORD_PTR result = 0;
    // True means the window handled the message in time; its own reply, left in result, is not
    // looked at.
    return SendMessageTimeoutW(hwnd(window), WM_COMMAND, WPARAM(commandId), 0, SMTO_NORMAL,
                               UINT(timeoutMs), &result) != 0;
}

WindowHandle Win32DesktopWindows::dialogItem(WindowHandle dialog, int controlId)
{
    return handle(GetDlgItem(hwnd(dialog), controlId));
}

bool Win32DesktopWindows::setText(WindowHandle window, const QString &text)
{
    // WM_SETTEXT is sent directly because SetWindowText cannot change the text of a control in
    // another program.
    return SendMessageW(hwnd(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.utf16())) != 0;
}

bool Win32DesktopWindows::showWindow(WindowHandle window, ShowCommand command)
{
    // ShowWindow returns whether the window was visible before, not whether it worked, so the
    // window's existence gives the answer.
    if (!IsWindow(hwnd(window)))
        return false;
    ShowWindow(hwnd(window), static_cast<int>(command));
    return true;
}

} // namespace platform
