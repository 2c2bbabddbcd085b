// SPDX-License-Identifier: GPL-3.0-or-later
// The heading strip's where-am-I commands.
#include "fomlonglatcall.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "search/fomwhere.h"
#include "SimbridgeControl.h"
#include "StripMenu.h"

#include <QAction>

void fomlonglatcall::whereairports()
{
    whereami(m_menu->mpopwherea, &fomwhere::whereamia);
}

void fomlonglatcall::wherenonairports()
{
    whereami(m_menu->mpopwheren, &fomwhere::whereamin);
}

void fomlonglatcall::whereeither()
{
    whereami(m_menu->mpopwhereb, &fomwhere::whereamib);
}

void fomlonglatcall::whereami(QAction *item, bool (fomwhere::*scan)())
{
    if (!item->isEnabled() || !m_fommain)
        return;
    flightsim();
    // Without the simulator there is no aircraft to place.
    if (!m_flags.simavailable)
        return;
    m_fommain->getcurlocation();
    SimbridgeControl *control = m_fommain->simbridge();
    control->setFS98Pause(true);
    // Each request places a new dialog; one still shown from before goes.
    if (m_fomwhere)
        m_fomwhere->deleteLater();
    m_fomwhere = new fomwhere(*m_fommain, [this] { flightsim(); });
    m_fomwhere->setAttribute(Qt::WA_DeleteOnClose);
    if ((m_fomwhere->*scan)())
        return;
    // A store without a place of the kind: say so, and let the simulator run on.
    delete m_fomwhere;
    messagebox(m_fommain.get(),
               QStringLiteral("There is no location of the requested kind in the database to "
                              "measure from."),
               boxstyle::OkOnly | boxstyle::Information,
               QStringLiteral("'Navoria' - Location not found"));
    flightsim();
    control->setFS98Pause(false);
}

fomwhere *fomlonglatcall::whereDialog() const
{
    return m_fomwhere;
}
