// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heading strip: a thin always-on-top window that shows the heading and
// distance to fly and the destination's details, with the tray icon, the popup
// menu and the hot keys that reach the other screens. The program's assembly
// loads those screens and hands the strip what its commands act on.

#include "kit/ProgramFlags.h"
#include "nav/LongitudeFeet.h"
#include "seams/RouteDisplay.h"
#include "seams/WhereKind.h"
#include "StripHooks.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class HotKeys;
class QComboBox;
class QLabel;
class QPushButton;
class SimulatorWindow;
class SimbridgeControl;
class StripMenu;
class StripTray;

namespace platform {
class DesktopWindows;
}

// What the strip's commands act on beyond the strip. Until it is given, with
// mainScreen set, the commands that need it do nothing.
struct StripTargets
{
    SimbridgeControl *link = nullptr; // the main screen's
    QWidget *mainScreen = nullptr;
    QWidget *maintenanceScreen = nullptr; // may stay null
    std::function<void()> getcurlocation; // the aircraft's position into the departure
    std::function<void()> calculate;      // heading and distance to the destination
    std::function<void()> newheading;     // the autopilot set to fly the course
    std::function<void()> showEnRoute;    // DEPARTURE caption "DEPARTURE - (EN ROUTE)"
    // A choice in the strip's runway list, made in the destination's list too.
    std::function<void(int index)> selectDestinationRunway;
    // The control-tower view ahead of the aircraft and at the destination.
    std::function<void()> towerhere;
    std::function<void()> towerdest;
    // Shows the where-am-I dialog for the nearest place of the kind; false, with
    // no dialog, when the store has no place of that kind.
    std::function<bool(WhereKind)> whereami;
};

// The strip is where the main screen shows the course beside itself (RouteDisplay).
class fomlonglatcall : public QWidget, public RouteDisplay
{
    Q_OBJECT

public:
    // The strip looks for other programs' windows (the simulator's) on the
    // system's desktop, or on windows when given.
    explicit fomlonglatcall(QWidget *parent = nullptr);
    explicit fomlonglatcall(std::unique_ptr<platform::DesktopWindows> windows,
                            QWidget *parent = nullptr);
    ~fomlonglatcall() override;

    void setTargets(StripTargets targets) { m_targets = std::move(targets); }

    ProgramFlags &flags() { return m_flags; }
    SimulatorWindow &simulatorWindow() const { return *m_simulatorWindow; }
    const LongitudeFeetTable &longitudefeet() const { return m_longitudefeet; }
    StripMenu &menu() const { return *m_menu; }
    StripTray &tray() const { return *m_tray; }
    HotKeys &hotkeys() const { return *m_hotkeys; }
    void setHooks(StripHooks hooks) { m_hooks = std::move(hooks); }

    QLabel *lblcourse() const { return m_lblcourse; }
    QLabel *lbldist() const { return m_lbldist; }
    // Over the heading and distance while the simulator has gone.
    QLabel *lblsimgone() const { return m_lblsimgone; }
    // The simulator has gone (true): the course read from it is cleared and the
    // top row says so; false when it is back.
    void simulatorgone(bool gone) override;
    QLabel *lblarea() const { return m_lblarea; }
    QLabel *lblname() const { return m_lblname; }
    QLabel *lblheight() const { return m_lblheight; }
    QLabel *lblrunwayheading() const { return m_lblrunwayheading; }
    QLabel *lblrunwayils() const { return m_lblrunwayils; }
    QLabel *lblrunwaytype() const { return m_lblrunwaytype; }
    QLabel *lblcontroltower() const { return m_lblcontroltower; }
    QComboBox *cborunways() const { return m_cborunways; }
    QPushButton *cmdmove() const { return m_cmdmove; }
    QPushButton *cmddetails() const { return m_cmddetails; }
    QWidget *picdetail(int index) const { return m_picdetail.at(static_cast<size_t>(index)); }
    QPushButton *cmdnext(int index) const { return m_cmdnext.at(static_cast<size_t>(index)); }
    QLabel *lblpop(int index) const { return m_lblpop.at(static_cast<size_t>(index)); }

    // The course and destination as the main screen hands them over.
    void showFigures(const QString &heading, const QString &distance) override;
    void showDestination(const DestinationTexts &destination) override;
    void showManualDestination(const QString &note) override;
    void listRunways(const QStringList &runways) override;
    void chooseRunway(int index) override;

    // The strip's commands, run by the popup menu and the hot keys. Those gated by
    // their menu item do nothing while the item is disabled.
    void showmore();
    void nextpage();
    void updateposition();
    void recalcheading();
    // Recomputes the course from the aircraft's position and sets the autopilot
    // to fly it; the aircraft rules may disable its menu item.
    void updateheading();
    // The control-tower view ahead of the aircraft and at the destination.
    void towerhere();
    void towerdest();
    void toggleonscreen();
    void togglepause();
    void showcurrent();
    // Where am I, against airports, other places or either: pauses the
    // simulator and shows the nearest place in the where-am-I dialog.
    void whereairports();
    void wherenonairports();
    void whereeither();

    // A mouse message of the tray icon: a left press brings back the current
    // screen, a right press opens the popup menu; others are ignored.
    void Traydummy_MouseMove(int message);
    // Rapid movement over an overlay (x, y in twips within it) opens the popup menu.
    void lblpop_MouseMove(int index, double x, double y);
    // Dragging the strip by cmdmove (x, y in twips within the button).
    void cmdmove_MouseDown();
    void cmdmove_MouseMove(double x, double y);
    void cmdmove_MouseUp();

    // The strip's state, for the hot keys and tests.
    bool canmove() const { return m_canmove; }
    bool dragging() const { return m_dragging; }
    double lastx() const { return m_lastx; }
    double lasty() const { return m_lasty; }
    float lasttime() const { return m_lasttime; }

    // Removes the tray icon; the program's exit calls it.
    void removetrayicon();
    // Without a tray icon the strip is the only way back to a hidden screen: this
    // shows it when no other window of the program is left on screen. The shell
    // calls it after hiding the main screen; toggleonscreen then keeps it shown.
    void keepwayback();
    // The strip's tooltip on a desktop without a notification area.
    static QString waybacktip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The strip's part of the program's load: the longitude table, the drag
    // state and the program folder, which also becomes the current folder.
    void prepareload(const QString &programFolder);
    // Towards the right of the screen, its upper edge just off it.
    void placeAtTopOfScreen();
    // Adds the tray icon. Without one the strip's popup menu is the way back to a
    // hidden screen, so the strip shows from the start.
    void addtrayicon();

private:
    // No tray icon, and no window of the program but the strip on screen.
    bool stripIsTheWayBack() const;

private:
    void buildTopRow();
    QWidget *buildDetailPage(int index);
    void buildDestinationPage(QWidget *page);
    void buildRunwayPage(QWidget *page);
    QLabel *placePopupCatcher(QWidget *parent, int index, double width, double height);
    void connectMenu();
    void cborunways_Click(int index);

    void setHeightTwips(double height);
    void setTopTwips(double top);
    double heightTwips() const;
    double topTwips() const;
    double screenHeightTwips() const;

    void flightsim();
    SimbridgeControl *link() const;
    void showDepartureEnRoute();
    QWidget *showCurrentScreen();
    void openPopup();
    void whereami(QAction *item, WhereKind kind);

    ProgramFlags m_flags;
    StripHooks m_hooks = StripHooks::system();
    std::unique_ptr<platform::DesktopWindows> m_windows;
    std::unique_ptr<SimulatorWindow> m_simulatorWindow;
    LongitudeFeetTable m_longitudefeet{};
    StripTargets m_targets;
    StripMenu *m_menu = nullptr;
    StripTray *m_tray = nullptr;
    HotKeys *m_hotkeys = nullptr;

    bool m_canmove = true;
    bool m_dragging = false;
    double m_grableft = 0;
    double m_grabtop = 0;
    double m_lastx = 0;
    double m_lasty = 0;
    float m_lasttime = 0;

    QPushButton *m_cmdmove = nullptr;
    QPushButton *m_cmddetails = nullptr;
    QLabel *m_lblcourse = nullptr;
    QLabel *m_lbldist = nullptr;
    QLabel *m_lblsimgone = nullptr;
    std::array<QWidget *, 2> m_picdetail{};
    std::array<QPushButton *, 2> m_cmdnext{};
    std::array<QLabel *, 3> m_lblpop{};
    QLabel *m_lblarea = nullptr;
    QLabel *m_lblname = nullptr;
    QLabel *m_lblheight = nullptr;
    QComboBox *m_cborunways = nullptr;
    QLabel *m_lblrunwayheading = nullptr;
    QLabel *m_lblrunwayils = nullptr;
    QLabel *m_lblrunwaytype = nullptr;
    QLabel *m_lblcontroltower = nullptr;
};
