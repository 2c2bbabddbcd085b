// SPDX-License-Identifier: GPL-3.0-or-later
// The heading strip's commands, shared by its popup menu and the hot keys, and
// the tray icon's clicks.
#include "automation/SimulatorWindow.h"
#include "fomlonglatcall.h"
#include "SimbridgeControl.h"
#include "StripMenu.h"
#include "StripTray.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QPushButton>

#include <algorithm>

namespace {

// Carries out the strip's commands, which the menu, the hot keys and the tray icon share. Commands
// that work on the flight first check that their menu item is enabled and that mainScreen is set,
// then call flightsim, then the functions in m_targets. Whoever sets mainScreen must also supply
// getcurlocation, calculate, newheading and showEnRoute, because these are called without a test
// and an empty std::function throws. The check marks of the menu items record whether the strip is
// shown and whether updates are paused.
const double CompactHeight = 300;
// The detail pages end at 288 + 828 = 1116, so this leaves 24 twips below them.
const double ExtendedHeight = 1140;
// Any height from here up counts as extended; the height at load counts as compact.
const double ExtendedFrom = 350;
const double BottomMargin = 50;

void bringToFront(QWidget *screen)
{
    // show alone would leave a minimised window minimised.
    if (screen->isMinimized())
        screen->showNormal();
    else
        screen->show();
    screen->raise();
    screen->activateWindow();
}

} // namespace

void fomlonglatcall::flightsim()
{
    m_simulatorWindow->flightsim();
}

SimbridgeControl *fomlonglatcall::link() const
{
    return m_targets.link;
}

void fomlonglatcall::showDepartureEnRoute()
{
    m_targets.showEnRoute();
}

// The screen the user left last: the maintenance screen after its Hide Me,
// otherwise the main screen.
QWidget *fomlonglatcall::showCurrentScreen()
{
    // With "add" recorded but no maintenance screen supplied, the choice falls to the main screen.
    // Before any targets are set the result is null, which callers have to allow for.
    QWidget *screen = m_flags.currentscreen == QStringLiteral("add") && m_targets.maintenanceScreen
                          ? m_targets.maintenanceScreen
                          : m_targets.mainScreen;
    if (!screen)
        return nullptr;
    bringToFront(screen);
    return screen;
}

void fomlonglatcall::openPopup()
{
    m_menu->popup(QCursor::pos());
}

void fomlonglatcall::showmore()
{
    // The height itself is the record of the state: 276 at load and 300 after a collapse are both
    // below 350, while 1140 is above it.
    if (heightTwips() >= ExtendedFrom) {
        setHeightTwips(CompactHeight);
        m_canmove = true;
        m_cmdmove->setToolTip(QStringLiteral("Press, hold and drag to move window."));
        m_cmddetails->setText(QStringLiteral("More"));
    } else {
        setHeightTwips(ExtendedHeight);
        m_canmove = false;
        m_cmdmove->setToolTip(QStringLiteral("can't move window whilst extended."));
        m_cmddetails->setText(QStringLiteral("Less"));
        const double screenHeight = screenHeightTwips();
        // On a screen 16200 twips high, a strip at 15500 would reach 16640, so its top moves to
        // 16200 - 1140 - 50 = 15010.
        if (topTwips() + ExtendedHeight > screenHeight)
            setTopTwips(screenHeight - ExtendedHeight - BottomMargin);
    }
    m_hooks.delay();
}

void fomlonglatcall::nextpage()
{
    // isHidden looks at the page's own flag. isVisible would be false for both pages whenever the
    // strip itself is hidden.
    const bool firstShown = !m_picdetail[0]->isHidden();
    m_picdetail[0]->setHidden(firstShown);
    m_picdetail[1]->setHidden(!firstShown);
    m_hooks.delay();
}

void fomlonglatcall::updateposition()
{
    if (!m_menu->mpopupdateposition->isEnabled() || !m_targets.mainScreen)
        return;
    flightsim();
    if (!m_flags.simavailable)
        return;
    m_targets.getcurlocation();
    showDepartureEnRoute();
}

void fomlonglatcall::recalcheading()
{
    if (!m_menu->mpoprecalc->isEnabled() || !m_targets.mainScreen)
        return;
    flightsim();
    // The position goes into the departure first, because the heading and distance are worked out
    // from there.
    m_targets.getcurlocation();
    m_targets.calculate();
    showDepartureEnRoute();
    m_flags.updatetick = 0;
}

QString fomlonglatcall::waybacktip()
{
    return QStringLiteral("This desktop has no notification area for Navoria's icon, so the strip "
                          "stays on screen while Navoria's screens are hidden: right-click it for "
                          "the menu that brings them back.");
}

bool fomlonglatcall::stripIsTheWayBack() const
{
    if (m_tray->shown())
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Menus, tooltips and other popups are top-level widgets too, but they vanish by themselves
    // and so do not count. A minimised window does count, since Qt still reports it as visible.
    return std::none_of(windows.cbegin(), windows.cend(), [this](const QWidget *window) {
        const Qt::WindowType type = window->windowType();
        return window != this && window->isVisible() &&
               (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
    });
}

void fomlonglatcall::keepwayback()
{
    setToolTip(m_tray->shown() ? QString() : waybacktip());
    // The check mark is tested because toggleonscreen, called with the strip already shown, would
    // only beep.
    if (stripIsTheWayBack() && !m_menu->mpoponscreen->isChecked())
        toggleonscreen();
}

void fomlonglatcall::updateheading()
{
    if (!m_menu->mpopupdate->isEnabled() || !m_targets.mainScreen)
        return;
    flightsim();
    m_targets.getcurlocation();
    m_targets.calculate();
    // Has to follow calculate, as the autopilot is set to the course just computed.
    m_targets.newheading();
    showDepartureEnRoute();
    m_flags.updatetick = 0;
}

void fomlonglatcall::towerhere()
{
    if (!m_menu->mpopctowerc->isEnabled() || !m_targets.mainScreen)
        return;
    flightsim();
    if (!m_flags.simavailable)
        return;
    if (m_targets.towerhere)
        m_targets.towerhere();
}

void fomlonglatcall::towerdest()
{
    if (!m_menu->mpopctowerd->isEnabled() || !m_targets.mainScreen)
        return;
    flightsim();
    if (!m_flags.simavailable)
        return;
    if (m_targets.towerdest)
        m_targets.towerdest();
}

void fomlonglatcall::toggleonscreen()
{
    QAction *item = m_menu->mpoponscreen;
    // Set afresh on each call, since a notification area may come or go while the program runs.
    setToolTip(m_tray->shown() ? QString() : waybacktip());
    if (item->isChecked() && stripIsTheWayBack()) {
        // Hiding it would leave nothing to click; its tooltip says why it stays.
        m_hooks.beep();
    } else if (item->isChecked()) {
        item->setChecked(false);
        hide();
    } else {
        item->setChecked(true);
        show();
        raise();
        flightsim();
    }
    m_hooks.delay();
}

void fomlonglatcall::togglepause()
{
    QAction *item = m_menu->mpoppause;
    // A checked item means paused: leaving the pause gives one beep, entering it gives two.
    if (item->isChecked()) {
        m_hooks.beep();
        m_cmdmove->setText(QStringLiteral("X"));
        item->setChecked(false);
        m_flags.updatesuspended = false;
    } else {
        if (SimbridgeControl *control = link())
            control->setFS98PlaneTrim(0);
        item->setChecked(true);
        m_flags.updatesuspended = true;
        m_hooks.beep();
        m_cmdmove->setText(QStringLiteral("P"));
        // setText only schedules a paint, so the P is drawn at once rather than left until after
        // the delay.
        m_cmdmove->repaint();
        // The pause parts the two beeps, so they are heard as two.
        m_hooks.delay();
        m_hooks.beep();
    }
    flightsim();
}

void fomlonglatcall::showcurrent()
{
    if (SimbridgeControl *control = link())
        control->setFS98Pause(true);
    m_flags.updatesuspended = true;
    // The lookup goes by window title, so the screen is shown first; with no screen to show,
    // simwindow keeps its value.
    if (QWidget *shown = showCurrentScreen())
        m_flags.simwindow = m_windows->findWindow(std::nullopt, shown->windowTitle());
}

void fomlonglatcall::Traydummy_MouseMove(int message)
{
    switch (message) {
    case traymessage::LeftButtonDown:
        // Pauses and shows the screen as showcurrent does, but leaves simwindow alone.
        m_flags.updatesuspended = true;
        if (SimbridgeControl *control = link())
            control->setFS98Pause(true);
        showCurrentScreen();
        break;
    case traymessage::RightButtonDown:
        openPopup();
        break;
    default:
        break;
    }
}
