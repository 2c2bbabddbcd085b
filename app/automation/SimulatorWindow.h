// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's own windows as Navoria drives them: finding the main window,
// deciding whether the simulator may be acted on, and its speed-to-zero command.

#include "DesktopWindows.h"
#include "kit/ProgramFlags.h"

#include <QString>

#include <functional>

// Keeps simavailable, simwindow and simdialog of the flags current; every check
// returns simavailable as it leaves it. The desktop and the flags must outlive it.
class SimulatorWindow
{
public:
    static QString mainWindowTitle() { return QStringLiteral("Microsoft Flight Simulator 98"); }
    static QString blockingDialogTitle() { return QStringLiteral("Airport/Facility Directory"); }
    // Where the speed command sits in the main window's menus (positions from 0).
    static constexpr int SpeedMenuPosition = 2;
    static constexpr int SpeedSubMenuPosition = 2;
    static constexpr int SpeedItemPosition = 1;
    static constexpr int SpeedCommandTimeoutMs = 800;
    // The speed dialog is the untitled dialog holding SpeedDialogMarkerId;
    // SpeedFieldId receives the new speed.
    static constexpr int SpeedDialogMarkerId = 4508;
    static constexpr int SpeedFieldId = 4510;

    // How the speed command waits for its dialog. It gives up after maxFailures
    // failed polls, or once limitMs have passed on the clock (a simulator that has
    // stopped answering makes each poll slow). Between polls it calls betweenPolls,
    // which by default lets queued events run so the interface stays alive.
    struct DialogWait
    {
        int maxFailures = 10000;
        qint64 limitMs = 10000;
        std::function<qint64()> clockMs;    // monotonic milliseconds; default a steady clock
        std::function<void()> betweenPolls; // default QCoreApplication::processEvents()
    };

    SimulatorWindow(platform::DesktopWindows &windows, ProgramFlags &flags);

    void setDialogWait(DialogWait wait);

    // Finds the main window by its title into simwindow; simavailable := found.
    bool flightsim();
    // As flightsim, and a minimised main window is unavailable too.
    bool minimisedcheck();
    // After minimisedcheck: unavailable while the directory dialog or an untitled
    // dialog owned by the simulator is open, available when no untitled dialog is
    // open; an untitled dialog of another program leaves simavailable as it was.
    bool checkfordialog();
    // Opens the speed dialog through the main window's menu, enters 0 and
    // confirms, then shows the main window. False (and simavailable false) when
    // the dialog does not appear within the wait; true once it was confirmed.
    bool speedtozero();

    bool simavailable() const { return m_flags.simavailable; }
    platform::WindowHandle simwindow() const { return m_flags.simwindow; }
    platform::WindowHandle simdialog() const { return m_flags.simdialog; }

private:
    // The windows and the link reach the one simulator: a silence that one of
    // them finds makes the other fail at once rather than wait again, so one call
    // never waits on a stopped simulator twice.
    void takeLinkSilence();
    bool shareSilence(bool result);
    platform::WindowHandle findMainWindow();
    platform::WindowHandle findUntitledDialog();
    bool ownedBySimulator(platform::WindowHandle dialog);
    int speedCommandId();
    platform::WindowHandle waitForSpeedDialog();

    platform::DesktopWindows &m_windows;
    ProgramFlags &m_flags;
    DialogWait m_wait;
    bool m_linkSilenceTaken = false; // the link's present silence was passed on
};
