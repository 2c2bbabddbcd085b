// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimMainWindow.h"

#include "AircraftTable.h"
#include "DirectoryDialog.h"
#include "FlightReadout.h"
#include "MovingMap.h"
#include "SimSession.h"
#include "SpeedDialog.h"
#include "WindowIds.h"

#include <QActionGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollArea>

// Commands travel from the menu actions to the session or its simulation, and the state travels
// back by polling: a timer reads the flight status and sets the check marks, the map and the
// read-out from it. Only a change of aircraft arrives by signal. The map exists before the menus
// are built, because the zoom commands connect to it, and markAircraft() and refresh() need the
// actions those menus create. The session is held by reference and must outlive the window.
SimMainWindow::SimMainWindow(SimSession &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_map(new MovingMap(session.simulation().scenery(), this))
    , m_readout(new FlightReadout(this))
{
    WindowIds::setWindowClass(this, QStringLiteral("NavoriaSimulator"));
    setWindowTitle(QStringLiteral("Microsoft Flight Simulator 98"));

    // The order of these calls fixes the positions in the menu bar: Flights 0, World 1, Aircraft
    // 2, Views 3. Programs that look menus up by position depend on it.
    buildFlightsMenu();
    buildWorldMenu();
    buildAircraftMenu();
    buildViewsMenu();

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_map, 1);
    auto *divider = new QFrame(central);
    divider->setFrameShape(QFrame::VLine);
    layout->addWidget(divider);
    auto *side = new QScrollArea(central);
    side->setWidget(m_readout);
    side->setWidgetResizable(true);
    side->setFrameShape(QFrame::NoFrame);
    side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    side->setFixedWidth(ReadoutWidth);
    m_readout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(side);
    setCentralWidget(central);
    resize(1060, 700);

    connect(&session, &SimSession::aircraftChanged, this, &SimMainWindow::markAircraft);
    connect(&m_refreshTimer, &QTimer::timeout, this, &SimMainWindow::refresh);
    m_refreshTimer.start(RefreshIntervalMs);
    // The signal tells only of later changes, so the aircraft already loaded is marked by hand.
    markAircraft(session.simulation().aircraft().title);
    // The window is not shown yet, so this sets the check marks only; the map and the read-out get
    // their first status from a later refresh.
    refresh();
}

QAction *SimMainWindow::addCommand(QMenu *menu, const QString &text, int id)
{
    QAction *action = menu->addAction(text);
    WindowIds::setCommandId(action, id);
    return action;
}

void SimMainWindow::buildFlightsMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("&Flights"));
    connect(addCommand(menu, tr("&Reset Flight"), ResetFlightId), &QAction::triggered, this,
            [this] { m_session.resetFlight(); });
    menu->addSeparator();
    connect(addCommand(menu, tr("E&xit"), ExitId), &QAction::triggered, this, &QWidget::close);
}

void SimMainWindow::buildWorldMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("&World"));
    connect(addCommand(menu, tr("&Airport/Facility Directory..."), DirectoryId),
            &QAction::triggered, this, &SimMainWindow::openDirectory);
}

// Position 2 of the menu bar; its submenu at position 2 holds Speed... at position 1.
void SimMainWindow::buildAircraftMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("&Aircraft"));

    m_aircraftMenu = menu->addMenu(tr("&Select Aircraft"));
    // An action group is exclusive by default, so choosing one aircraft clears the mark of the one
    // before.
    auto *choice = new QActionGroup(this);
    // Identifiers follow the order of the table: the first title gets 4201, the third 4203.
    // Reordering the table therefore changes what a given identifier selects.
    int id = FirstAircraftId;
    for (const QString &title : AircraftTable::titles()) {
        QAction *action = addCommand(m_aircraftMenu, title, id++);
        action->setCheckable(true);
        choice->addAction(action);
        // The title is captured by value, since the loop's reference is gone by the time the
        // action is triggered.
        connect(action, &QAction::triggered, this,
                [this, title] { m_session.chooseAircraft(title); });
    }

    // This item takes position 1, which leaves position 2 for Motion.
    m_autopilot = addCommand(menu, tr("&Autopilot"), AutopilotId);
    m_autopilot->setCheckable(true);
    // triggered comes from a user or a command, not from setChecked(). With toggled, each check
    // mark set by refresh() would be sent back to the simulation as an order.
    connect(m_autopilot, &QAction::triggered, this,
            [this](bool on) { m_session.setAutopilot(on); });

    QMenu *motion = menu->addMenu(tr("&Motion"));
    m_pause = addCommand(motion, tr("&Pause"), PauseId);
    m_pause->setCheckable(true);
    connect(m_pause, &QAction::triggered, this,
            [this](bool on) { m_session.simulation().setPaused(on); });
    connect(addCommand(motion, tr("&Speed..."), SpeedId), &QAction::triggered, this,
            &SimMainWindow::openSpeedDialog);
    m_slew = addCommand(motion, tr("S&lew"), SlewId);
    m_slew->setCheckable(true);
    connect(m_slew, &QAction::triggered, this,
            [this](bool on) { m_session.simulation().setSlew(on); });
}

void SimMainWindow::buildViewsMenu()
{
    QMenu *menu = menuBar()->addMenu(tr("&Views"));
    QAction *zoomIn = addCommand(menu, tr("Zoom &In"), ZoomInId);
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    connect(zoomIn, &QAction::triggered, m_map, &MovingMap::zoomIn);
    QAction *zoomOut = addCommand(menu, tr("Zoom &Out"), ZoomOutId);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, m_map, &MovingMap::zoomOut);
}

void SimMainWindow::openSpeedDialog()
{
    // The QPointer becomes null when the dialog is destroyed, and the next request then makes a
    // new one.
    if (m_speedDialog) {
        m_speedDialog->raise();
        return;
    }
    m_speedDialog = new SpeedDialog(
        m_session.simulation().status().airspeedKnots,
        [this](double knots) { m_session.simulation().setSpeed(knots); }, this);
    // Not exec(): the window socket and the flight model go on while it is open.
    m_speedDialog->open();
}

void SimMainWindow::openDirectory()
{
    if (m_directory) {
        m_directory->raise();
        return;
    }
    // The dialog gets the position at the moment it is opened; this copy does not follow the
    // aircraft afterwards.
    const FlightStatus status = m_session.simulation().status();
    m_directory = new DirectoryDialog(
        m_session.simulation().scenery(), status.latitude, status.longitude,
        [this](int locid) { m_session.goToAirport(locid); }, this);
    m_directory->open();
}

void SimMainWindow::markAircraft(const QString &title)
{
    const auto actions = m_aircraftMenu->actions();
    // Setting a mark does not emit triggered, so this cannot choose the aircraft a second time.
    for (QAction *action : actions)
        action->setChecked(action->text() == title);
}

void SimMainWindow::refresh()
{
    // One copy of the status serves the marks, the map and the read-out, so they all show the same
    // moment.
    const FlightStatus status = m_session.simulation().status();
    // The marks are set ahead of the visibility test, so the menus stay current while the window
    // is minimised or hidden.
    m_autopilot->setChecked(status.autopilotMaster);
    m_pause->setChecked(status.paused);
    m_slew->setChecked(status.slewing);
    // Painting a window nobody sees would only cost processor time.
    if (isMinimized() || !isVisible())
        return;
    m_map->showStatus(status);
    m_readout->showStatus(status, m_session.simulation().aircraft().engines);
}

void SimMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A restored window is painted at once instead of showing old values for up to 250 ms. When
    // the window is being minimised, refresh() stops after the check marks.
    if (event->type() == QEvent::WindowStateChange)
        refresh();
}
