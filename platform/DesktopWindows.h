// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's windows as Navoria drives another program through them: find a
// top-level window, its owner and menus, send it a command, fill a dialog control.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

// Opaque handles; 0 means none.
using WindowHandle = quint64;
using MenuHandle = quint64;

// The show commands, numbered as the desktop numbers them.
enum class ShowCommand : int
{
    Hide = 0,
    Normal = 1,
    ShowMinimised = 2,
    Show = 5,
    Minimise = 6,
    Restore = 9,
};

// The standard dialog class and the identifiers of a dialog's OK and Cancel buttons.
inline QString dialogClass()
{
    return QStringLiteral("#32770");
}
enum
{
    OkButtonId = 1,
    CancelButtonId = 2
};

// Every call answers within a bounded time; a window that is gone, a program that
// does not answer or any other failure reads as 0, false, -1 or nothing.
class DesktopWindows
{
public:
    virtual ~DesktopWindows() = default;

    // A visible top-level window of that class and title; an absent class or
    // title matches any, an empty title matches only an untitled window.
    virtual WindowHandle findWindow(const std::optional<QString> &className,
                                    const std::optional<QString> &title) = 0;
    // The window that owns a dialog, or 0 for an unowned window.
    virtual WindowHandle owner(WindowHandle window) = 0;
    virtual bool isMinimised(WindowHandle window) = 0;
    // The window's title, or a control's text.
    virtual std::optional<QString> text(WindowHandle window) = 0;

    virtual MenuHandle menuBar(WindowHandle window) = 0;
    // The submenu at a position (counted from 0) of a menu, or 0.
    virtual MenuHandle subMenu(MenuHandle menu, int position) = 0;
    // The command identifier of the item at a position; -1 for a submenu or no item.
    virtual int menuItemId(MenuHandle menu, int position) = 0;

    // Sends a menu or button command to a window and waits at most timeoutMs for
    // it to be taken. True when it was.
    virtual bool sendCommand(WindowHandle window, int commandId, int timeoutMs) = 0;
    // The control of a dialog with that identifier, or 0.
    virtual WindowHandle dialogItem(WindowHandle dialog, int controlId) = 0;
    virtual bool setText(WindowHandle window, const QString &text) = 0;
    virtual bool showWindow(WindowHandle window, ShowCommand command) = 0;

    // Whether the program that publishes the windows is there but left a question
    // unanswered in time (it is stopped, or too busy), as against not there at
    // all. Until it answers again every question fails at once. A desktop whose
    // questions never wait on another program is never silent.
    virtual bool silent() const { return false; }
    // Takes the program as silent because another channel to it found it so:
    // questions fail at once, without waiting, until it answers one again.
    virtual void assumeSilent() {}
};

} // namespace platform
