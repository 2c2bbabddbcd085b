// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/SimulatorWindow.h"

#include "moddllcomms.h"

#include <QCoreApplication>

#include <chrono>

using platform::WindowHandle;

namespace {

// Confirming the dialog is a plain send; the bound only keeps a hung simulator
// from hanging Navoria with it.
constexpr int DialogCommandTimeoutMs = 2000;

// A steady clock does not jump when the system time is changed, so a wait is neither cut short nor
// stretched. Its zero point is arbitrary, so only differences between two readings mean anything.
qint64 steadyClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SimulatorWindow::SimulatorWindow(platform::DesktopWindows &windows, ProgramFlags &flags)
    : m_windows(windows)
    , m_flags(flags)
{
    // An empty setting still goes through setDialogWait, which fills in the two functions; after
    // construction both can be called untested.
    setDialogWait({});
}

void SimulatorWindow::setDialogWait(DialogWait wait)
{
    if (!wait.clockMs)
        wait.clockMs = steadyClockMs;
    if (!wait.betweenPolls)
        wait.betweenPolls = [] { QCoreApplication::processEvents(); };
    m_wait = std::move(wait);
}

// Passes the link's silence on only when the flag goes from clear to set. The remembered value
// follows the flag down as well, so a later silence is passed on again.
void SimulatorWindow::takeLinkSilence()
{
    // Passed on once for each silence: the window client then waits for its own
    // answer, so a simulator that is back is seen even before the link is used.
    const bool linkSilent = moddllcomms::link().SimulatorSilent;
    if (linkSilent && !m_linkSilenceTaken)
        m_windows.assumeSilent();
    m_linkSilenceTaken = linkSilent;
}

// Returns its argument unchanged, so a check can end with it. Marking the silence as taken along
// with the link's flag stops the next takeLinkSilence from handing the windows their own finding
// back as news.
bool SimulatorWindow::shareSilence(bool result)
{
    if (m_windows.silent())
        moddllcomms::link().SimulatorSilent = m_linkSilenceTaken = true;
    return result;
}

WindowHandle SimulatorWindow::findMainWindow()
{
    m_flags.simwindow = m_windows.findWindow(std::nullopt, mainWindowTitle());
    return m_flags.simwindow;
}

WindowHandle SimulatorWindow::findUntitledDialog()
{
    return m_windows.findWindow(platform::dialogClass(), QString());
}

// Compares with the stored simwindow and does not search, so the answer is only as fresh as the
// last findMainWindow.
bool SimulatorWindow::ownedBySimulator(WindowHandle dialog)
{
    return m_windows.owner(dialog) == m_flags.simwindow;
}

bool SimulatorWindow::flightsim()
{
    takeLinkSilence();
    m_flags.simavailable = findMainWindow() != 0;
    return shareSilence(m_flags.simavailable);
}

bool SimulatorWindow::minimisedcheck()
{
    takeLinkSilence();
    const WindowHandle main = findMainWindow();
    m_flags.simavailable = main != 0 && !m_windows.isMinimised(main);
    return shareSilence(m_flags.simavailable);
}

bool SimulatorWindow::checkfordialog()
{
    takeLinkSilence();
    m_flags.simdialog = m_windows.findWindow(platform::dialogClass(), blockingDialogTitle());
    if (m_flags.simdialog && ownedBySimulator(m_flags.simdialog)) {
        m_flags.simavailable = false;
        return false;
    }
    findMainWindow();
    m_flags.simdialog = findUntitledDialog();
    // With no untitled dialog this sets simavailable without asking whether a main window was
    // found, so minimisedcheck has to have succeeded beforehand.
    if (!m_flags.simdialog)
        m_flags.simavailable = true;
    else if (ownedBySimulator(m_flags.simdialog))
        m_flags.simavailable = false;
    return shareSilence(m_flags.simavailable);
}

// Walks bar, menu, submenu and item, here positions 2, 2 and 1 counted from 0. The first missing
// step makes the rest 0 and the result -1, which speedtozero takes as no command to send.
int SimulatorWindow::speedCommandId()
{
    const platform::MenuHandle bar = m_windows.menuBar(m_flags.simwindow);
    const platform::MenuHandle menu = bar ? m_windows.subMenu(bar, SpeedMenuPosition) : 0;
    const platform::MenuHandle sub = menu ? m_windows.subMenu(menu, SpeedSubMenuPosition) : 0;
    return sub ? m_windows.menuItemId(sub, SpeedItemPosition) : -1;
}

WindowHandle SimulatorWindow::waitForSpeedDialog()
{
    const qint64 start = m_wait.clockMs();
    int failures = 0;
    for (;;) {
        const WindowHandle dialog = findUntitledDialog();
        if (dialog && m_windows.dialogItem(dialog, SpeedDialogMarkerId))
            return dialog;
        // The limits are tested only after a failed poll, so at least one poll is made even with
        // both limits at 0.
        if (++failures > m_wait.maxFailures || m_wait.clockMs() - start > m_wait.limitMs)
            return 0;
        m_wait.betweenPolls();
    }
}

bool SimulatorWindow::speedtozero()
{
    takeLinkSilence();
    if (findMainWindow()) {
        // A window without the menu gets no command; the wait below then finds no
        // dialog and gives up, as it does when the command opens none.
        const int command = speedCommandId();
        if (command >= 0)
            m_windows.sendCommand(m_flags.simwindow, command, SpeedCommandTimeoutMs);
    }
    findMainWindow();
    const WindowHandle dialog = waitForSpeedDialog();
    if (!dialog) {
        m_flags.simavailable = false;
        return shareSilence(false);
    }
    m_flags.simdialog = dialog;
    // Entering and confirming are separate statements, so OK is sent even when the text could not
    // be set; success still needs both.
    const bool entered =
        m_windows.setText(m_windows.dialogItem(dialog, SpeedFieldId), QStringLiteral("0"));
    const bool confirmed =
        m_windows.sendCommand(dialog, platform::OkButtonId, DialogCommandTimeoutMs);
    m_windows.showWindow(m_flags.simwindow, platform::ShowCommand::Show);
    return shareSilence(entered && confirmed);
}
