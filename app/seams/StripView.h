// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main screen reaches of the heading strip. The program's assembly
// fills it; left empty, the main screen stands alone.

#include "HotKeySwitch.h"
#include "RouteDisplay.h"

#include <QList>

#include <functional>

class QAction;

struct StripView
{
    RouteDisplay *display = nullptr; // shows the course and the destination
    HotKeySwitch *hotkeys = nullptr; // switched by the access-keys frame
    // Looks for the simulator's window afresh; true while it is there.
    std::function<bool()> flightsim;
    // The strip's menu items that the course following disables and enables
    // again with the main screen's buttons, and among them the one for updating
    // the heading, which the aircraft rules govern as well.
    QList<QAction *> courseItems;
    QAction *updateItem = nullptr;
};
