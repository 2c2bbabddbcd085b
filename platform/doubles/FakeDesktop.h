// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop held in memory, for tests: windows, owners, menus and dialog controls
// that a test lays out, and a record of the commands and show requests sent.

#include "DesktopWindows.h"

#include <functional>
#include <map>
#include <vector>

namespace platform {

class FakeDesktop : public DesktopWindows
{
public:
    struct Window
    {
        QString className;
        QString text;
        WindowHandle owner = 0;
        bool minimised = false;
        MenuHandle menuBar = 0;
        std::map<int, WindowHandle> controls;
    };
    // A menu position holds a command (id) or a submenu.
    struct MenuItem
    {
        int id = -1;
        MenuHandle subMenu = 0;
    };
    struct SentCommand
    {
        WindowHandle window = 0;
        int id = 0;
        int timeoutMs = 0;
    };

    WindowHandle addWindow(const QString &className, const QString &title, WindowHandle owner = 0);
    void removeWindow(WindowHandle window);
    Window &window(WindowHandle handle) { return m_windows.at(handle); }
    WindowHandle addControl(WindowHandle dialog, int controlId, const QString &text = {});
    MenuHandle addMenu(std::vector<MenuItem> items);

    // Runs for every command sent to an existing window; its answer is the send's.
    // Without one every command is taken.
    std::function<bool(WindowHandle window, int id)> onCommand;
    std::vector<SentCommand> sentCommands;
    std::vector<std::pair<WindowHandle, ShowCommand>> showRequests;
    int findCalls = 0;
    // The windows' owner is there but answers nothing: every window is out of
    // reach and silent() says so.
    bool unanswering = false;
    // How often another channel said that the owner is silent.
    int silenceAssumed = 0;

    WindowHandle findWindow(const std::optional<QString> &className,
                            const std::optional<QString> &title) override;
    WindowHandle owner(WindowHandle window) override;
    bool isMinimised(WindowHandle window) override;
    std::optional<QString> text(WindowHandle window) override;
    MenuHandle menuBar(WindowHandle window) override;
    MenuHandle subMenu(MenuHandle menu, int position) override;
    int menuItemId(MenuHandle menu, int position) override;
    bool sendCommand(WindowHandle window, int commandId, int timeoutMs) override;
    WindowHandle dialogItem(WindowHandle dialog, int controlId) override;
    bool setText(WindowHandle window, const QString &text) override;
    bool showWindow(WindowHandle window, ShowCommand command) override;
    bool silent() const override { return unanswering; }
    void assumeSilent() override { ++silenceAssumed; }

private:
    Window *find(WindowHandle handle);
    const MenuItem *item(MenuHandle menu, int position) const;

    quint64 m_nextHandle = 100;
    // Top-level windows in the order they were added; controls are windows too.
    std::map<WindowHandle, Window> m_windows;
    std::vector<WindowHandle> m_topLevel;
    std::map<MenuHandle, std::vector<MenuItem>> m_menus;
};

} // namespace platform
