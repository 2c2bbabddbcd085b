// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flags several screens read and write. One instance, owned by the heading
// strip (the program's hub) and handed to the screens it loads.

#include "DesktopWindows.h"

#include <QString>

struct ProgramFlags
{
    bool simavailable = false;   // the simulator's window was found at the last check
    bool updatesuspended = true; // automatic course updates are paused
    int updatetick = 0;
    QString currentscreen;      // "main" or "add": what the tray icon brings back
    bool functionkeyset = true; // which hot-key set is active
    QString programfolder;      // the program's folder, ending in a separator
    QString storefile;          // the location store; empty for the one in programfolder
    QString simfolder;          // the simulator's installation folder; empty until found
    QString cachedaircraft;     // the aircraft last found through the simulator's configuration
    platform::WindowHandle simwindow = 0; // the simulator's main window as last found
    platform::WindowHandle simdialog = 0; // the last simulator dialog found

    QString locationstore() const
    {
        return storefile.isEmpty() ? programfolder + QStringLiteral("Locations.mdb") : storefile;
    }
};
