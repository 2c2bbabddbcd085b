// SPDX-License-Identifier: GPL-3.0-or-later
// The heading strip's where-am-I commands.
#include "fomlonglatcall.h"
#include "kit/MessageBox.h"
#include "SimbridgeControl.h"
#include "StripMenu.h"

#include <QAction>

void fomlonglatcall::whereairports()
{
    whereami(m_menu->mpopwherea, WhereKind::Airports);
}

void fomlonglatcall::wherenonairports()
{
    whereami(m_menu->mpopwheren, WhereKind::NonAirports);
}

void fomlonglatcall::whereeither()
{
    whereami(m_menu->mpopwhereb, WhereKind::Either);
}

void fomlonglatcall::whereami(QAction *item, WhereKind kind)
{
    if (!item->isEnabled() || !m_targets.mainScreen)
        return;
    flightsim();
    // Without the simulator there is no aircraft to place.
    if (!m_flags.simavailable)
        return;
    m_targets.getcurlocation();
    SimbridgeControl *control = m_targets.link;
    control->setFS98Pause(true);
    if (m_targets.whereami(kind))
        return;
    // A store without a place of the kind: say so, and let the simulator run on.
    messagebox(m_targets.mainScreen,
               QStringLiteral("There is no location of the requested kind in the database to "
                              "measure from."),
               boxstyle::OkOnly | boxstyle::Information,
               QStringLiteral("'Navoria' - Location not found"));
    flightsim();
    control->setFS98Pause(false);
}
