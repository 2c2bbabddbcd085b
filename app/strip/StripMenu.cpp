// SPDX-License-Identifier: GPL-3.0-or-later
#include "StripMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

// Builds the strip's popup menu once, with its two submenus, and shows it on request. The items
// are only created and named here; what they do is connected elsewhere, and the hot keys trigger
// these same items. Menu and object are both children of owner and go with it.
StripMenu::StripMenu(QWidget *owner)
    : QObject(owner)
    , m_mpop(new QMenu(QStringLiteral("Interactive"), owner))
{
    m_mpop->setObjectName(QStringLiteral("mpop"));
    mpopupdateposition = addItem(m_mpop, "mpopupdateposition", "Uptdate current position");
    mpoprecalc = addItem(m_mpop, "mpoprecalc", "Recalculate heading to fly");
    mpopupdate = addItem(m_mpop, "mpopupdate", "Update heading in Flight Sim 98");
    mpopctower = addSubMenu("mpopctower", "Set control tower view");
    mpopctowerc = addItem(mpopctower, "mpopctowerc", "At current location");
    mpopctowerd = addItem(mpopctower, "mpopctowerd", "At destination");
    mpopwhere = addSubMenu("mpopwhere", "Where am I in Flight Sim 98");
    mpopwherea = addItem(mpopwhere, "mpopwherea", "In relation to airports");
    mpopwheren = addItem(mpopwhere, "mpopwheren", "In relation to non-airports");
    mpopwhereb = addItem(mpopwhere, "mpopwhereb", "In relation to either");
    mpoponscreen = addItem(m_mpop, "mpoponscreen", "Toggle the on-screen details ");
    // Triggering a checkable item flips its check mark, whether by a click or by a hot key.
    mpoponscreen->setCheckable(true);
    m_mpop->addSeparator();
    mpoppause = addItem(m_mpop, "mpoppause", "Toggle pause automatic updating");
    mpoppause->setCheckable(true);
    mpopshowmain = addItem(m_mpop, "mpopshowmain", "Show the current screen");
    m_mpop->addSeparator();
    mpoptakeoff = addItem(m_mpop, "mpoptakeoff", "Get this baby off the ground");
    mpopcanceltakeoff = addItem(m_mpop, "mpopcanceltakeoff", "Cancel auto takeoff");
    // Starts disabled and cannot be chosen until other code enables it.
    mpopcanceltakeoff->setEnabled(false);
    m_mpop->addSeparator();
    mpopexit = addItem(m_mpop, "mpopexit", "Exit pop-up menu");
    m_mpop->addSeparator();
    mpopmap = addItem(m_mpop, "mpopmap", "Show the map of the flight");
}

// The menu owns the new action, and the order of calls is the order on screen.
QAction *StripMenu::addItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

QMenu *StripMenu::addSubMenu(const char *name, const char *caption)
{
    QMenu *sub = m_mpop->addMenu(QString::fromLatin1(caption));
    sub->setObjectName(QString::fromLatin1(name));
    // A submenu is both a QMenu and the QAction that shows it in its parent; naming both lets a
    // lookup by name find either type.
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

// A set opener replaces the menu's own display entirely. Otherwise exec blocks here, in a nested
// event loop, until the menu closes; the point is in screen coordinates.
void StripMenu::popup(const QPoint &at)
{
    if (m_opener) {
        m_opener(at);
        return;
    }
    m_mpop->exec(at);
}
