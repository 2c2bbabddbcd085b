// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heading strip's popup menu "Interactive": the in-flight commands, opened at
// the pointer by rapid movement over the strip or a right click on the tray icon.

#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;

class StripMenu : public QObject
{
    Q_OBJECT

public:
    explicit StripMenu(QWidget *owner);

    QMenu *mpop() const { return m_mpop; }

    // Opens the menu at a desktop position and returns once it has closed.
    void popup(const QPoint &at);
    // Tests put their own opener in place of the blocking menu.
    using Opener = std::function<void(const QPoint &at)>;
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    QAction *mpopupdateposition = nullptr;
    QAction *mpoprecalc = nullptr;
    QAction *mpopupdate = nullptr;
    QMenu *mpopctower = nullptr;
    QAction *mpopctowerc = nullptr;
    QAction *mpopctowerd = nullptr;
    QMenu *mpopwhere = nullptr;
    QAction *mpopwherea = nullptr;
    QAction *mpopwheren = nullptr;
    QAction *mpopwhereb = nullptr;
    QAction *mpoponscreen = nullptr;
    QAction *mpoppause = nullptr;
    QAction *mpopshowmain = nullptr;
    QAction *mpoptakeoff = nullptr;
    QAction *mpopcanceltakeoff = nullptr;
    QAction *mpopexit = nullptr;
    // After the items above: opens the map of the flight (the program's
    // assembly answers it).
    QAction *mpopmap = nullptr;

private:
    QAction *addItem(QMenu *menu, const char *name, const char *caption);
    QMenu *addSubMenu(const char *name, const char *caption);

    QMenu *m_mpop;
    Opener m_opener;
};
