// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktop.h"

#include <algorithm>

namespace platform {

// Plays a desktop from maps in memory, so code written against DesktopWindows runs without real
// windows. A test builds it with addWindow, addControl and addMenu, which draw handles from one
// counter, so a window and a menu never share a number and 0 stays free to mean none. The
// overrides that take a window handle look it up through find(), and each turns a null from it
// into its own failure value.
WindowHandle FakeDesktop::addWindow(const QString &className, const QString &title,
                                    WindowHandle owner)
{
    const WindowHandle handle = m_nextHandle++;
    m_windows[handle] = Window{className, title, owner, false, 0, {}};
    m_topLevel.push_back(handle);
    return handle;
}

void FakeDesktop::removeWindow(WindowHandle handle)
{
    // Controls sit in m_windows beside their dialog, so they are erased by hand before the
    // dialog's own entry takes the list of them away.
    if (Window *gone = find(handle)) {
        for (const auto &[id, control] : gone->controls)
            m_windows.erase(control);
    }
    m_windows.erase(handle);
    // findWindow looks up each handle of m_topLevel with at(), which throws if a removed window is
    // still listed.
    std::erase(m_topLevel, handle);
}

// The control is not put in m_topLevel, so findWindow never returns it; dialogItem does. The
// dialog must exist already, as at() throws otherwise.
WindowHandle FakeDesktop::addControl(WindowHandle dialog, int controlId, const QString &text)
{
    const WindowHandle handle = m_nextHandle++;
    m_windows[handle] = Window{QString(), text, 0, false, 0, {}};
    m_windows.at(dialog).controls[controlId] = handle;
    return handle;
}

// Add a submenu before the menu that opens it, since the item holds its handle: a first submenu
// gets 100, and the bar added next gets 101 with an item whose subMenu is 100.
MenuHandle FakeDesktop::addMenu(std::vector<MenuItem> items)
{
    const MenuHandle handle = m_nextHandle++;
    m_menus[handle] = std::move(items);
    return handle;
}

FakeDesktop::Window *FakeDesktop::find(WindowHandle handle)
{
    const auto it = m_windows.find(handle);
    // While unanswering is set even an existing window is not found, though the test can still
    // reach it through window().
    return unanswering || it == m_windows.end() ? nullptr : &it->second;
}

const FakeDesktop::MenuItem *FakeDesktop::item(MenuHandle menu, int position) const
{
    const auto it = m_menus.find(menu);
    if (it == m_menus.end() || position < 0 || position >= int(it->second.size()))
        return nullptr;
    return &it->second.at(size_t(position));
}

WindowHandle FakeDesktop::findWindow(const std::optional<QString> &className,
                                     const std::optional<QString> &title)
{
    // Counted before the unanswering check, so searches that get no answer count too.
    ++findCalls;
    if (unanswering)
        return 0;
    for (const WindowHandle handle : m_topLevel) {
        const Window &w = m_windows.at(handle);
        // An absent class or title matches anything, while an empty one matches only an empty
        // string. Of several matches the window added first wins.
        if ((!className || *className == w.className) && (!title || *title == w.text))
            return handle;
    }
    return 0;
}

WindowHandle FakeDesktop::owner(WindowHandle handle)
{
    const Window *w = find(handle);
    return w ? w->owner : 0;
}

bool FakeDesktop::isMinimised(WindowHandle handle)
{
    const Window *w = find(handle);
    return w && w->minimised;
}

std::optional<QString> FakeDesktop::text(WindowHandle handle)
{
    const Window *w = find(handle);
    return w ? std::optional<QString>(w->text) : std::nullopt;
}

MenuHandle FakeDesktop::menuBar(WindowHandle handle)
{
    const Window *w = find(handle);
    return w ? w->menuBar : 0;
}

MenuHandle FakeDesktop::subMenu(MenuHandle menu, int position)
{
    const MenuItem *i = item(menu, position);
    return i ? i->subMenu : 0;
}

int FakeDesktop::menuItemId(MenuHandle menu, int position)
{
    const MenuItem *i = item(menu, position);
    // A position that opens a submenu has no command, so it gives -1 like a missing position.
    return i && !i->subMenu ? i->id : -1;
}

bool FakeDesktop::sendCommand(WindowHandle handle, int commandId, int timeoutMs)
{
    // Recorded before the window is looked up, so failed sends are in the list too; showWindow
    // records only requests that reach a window.
    sentCommands.push_back({handle, commandId, timeoutMs});
    if (!find(handle))
        return false;
    // No Window pointer is held over this call, so onCommand may add or remove windows.
    return onCommand ? onCommand(handle, commandId) : true;
}

WindowHandle FakeDesktop::dialogItem(WindowHandle dialog, int controlId)
{
    const Window *w = find(dialog);
    if (!w)
        return 0;
    const auto it = w->controls.find(controlId);
    return it == w->controls.end() ? 0 : it->second;
}

bool FakeDesktop::setText(WindowHandle handle, const QString &text)
{
    Window *w = find(handle);
    if (!w)
        return false;
    w->text = text;
    return true;
}

bool FakeDesktop::showWindow(WindowHandle handle, ShowCommand command)
{
    Window *w = find(handle);
    if (!w)
        return false;
    showRequests.emplace_back(handle, command);
    // Any other command clears the flag, so showing a minimised window restores it.
    w->minimised = command == ShowCommand::Minimise || command == ShowCommand::ShowMinimised;
    return true;
}

} // namespace platform
