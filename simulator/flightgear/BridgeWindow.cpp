// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeWindow.h"

#include "BridgeSession.h"
#include "GeoMath.h"
#include "MapLayout.h"
#include "SpeedDialog.h"
#include "WindowIds.h"

#include <QLabel>
#include <QMenuBar>

namespace fg {

namespace {

// Shows the state of the bridge session in a small window and hands the pilot's commands to it.
// The constructor builds the menus, ties the window's visibility to linkChanged and starts the
// timer that calls refresh. Each refresh reads the mirror and the property table anew, so the
// window keeps no flight values of its own. Commands go the other way, through setPaused and
// setAirspeed on the session, which must outlive the window because it is held by reference.
QAction *addCommand(QMenu *menu, const QString &text, int id)
{
    QAction *action = menu->addAction(text);
    WindowIds::setCommandId(action, id);
    return action;
}

} // namespace

BridgeWindow::BridgeWindow(BridgeSession &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_readout(new QLabel(this))
{
    WindowIds::setWindowClass(this, QStringLiteral("NavoriaSimulator"));
    setWindowTitle(QStringLiteral("Microsoft Flight Simulator 98"));

    // The same places as the simulator's menus: Flights, World, Aircraft; under
    // Aircraft the third entry is Motion, whose second item is Speed...
    QMenu *flights = menuBar()->addMenu(tr("&Flights"));
    connect(addCommand(flights, tr("E&xit"), ExitId), &QAction::triggered, this, &QWidget::close);
    // The one disabled entry does nothing when clicked; the menu itself holds index 1 in the bar,
    // so that Aircraft stays at index 2.
    QMenu *world = menuBar()->addMenu(tr("&World"));
    world->addAction(tr("FlightGear's own scenery"))->setEnabled(false);
    QMenu *aircraft = menuBar()->addMenu(tr("&Aircraft"));
    m_aircraft = aircraft->addAction(QString());
    m_aircraft->setEnabled(false);
    // A separator takes a position too: name 0, separator 1, Motion 2. Adding or removing an entry
    // above Motion would break the path 2, 2, 1 to Speed...
    aircraft->addSeparator();
    QMenu *motion = aircraft->addMenu(tr("&Motion"));
    m_pause = addCommand(motion, tr("&Pause"), PauseId);
    m_pause->setCheckable(true);
    // Uses triggered, not toggled: refresh calls setChecked on this action, and with toggled each
    // such change would be sent back to FlightGear as a command.
    connect(m_pause, &QAction::triggered, this, [this](bool on) { m_session.setPaused(on); });
    connect(addCommand(motion, tr("&Speed..."), SpeedId), &QAction::triggered, this,
            &BridgeWindow::openSpeedDialog);

    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_readout->setContentsMargins(12, 10, 12, 10);
    setCentralWidget(m_readout);
    resize(520, 300);

    // The window is the simulator for Navoria, which goes back to the pilot's own
    // course when the simulator is gone: it is shown only while FlightGear is there.
    connect(&session, &BridgeSession::linkChanged, this, &QWidget::setVisible);
    connect(&m_refreshTimer, &QTimer::timeout, this, &BridgeWindow::refresh);
    m_refreshTimer.start(RefreshIntervalMs);
    // Fills the aircraft entry, created with no text, before the first tick. The window is still
    // hidden here, so the read-out stays empty until a tick finds it visible.
    refresh();
}

QString BridgeWindow::readout() const
{
    using namespace MapLayout;
    const FgMirror &mirror = m_session.mirror();
    const VariableMap &map = mirror.map();
    QStringList lines;
    lines << tr("FlightGear's properties: %1").arg(m_session.properties().state());
    // A negative age stands for no packet in the mirror yet. Waiting packets then tell a
    // FlightGear whose output is valid but not yet applied from silence.
    const qint64 age = mirror.ageMs();
    if (age < 0 && m_session.feed().waitingPackets() > 0) {
        lines << tr("FlightGear's output: FlightGear is still loading (%1 packets)")
                     .arg(m_session.feed().waitingPackets());
    } else if (age < 0) {
        lines << tr("FlightGear's output: nothing received on 127.0.0.1:%1 yet")
                     .arg(m_session.feed().port());
    } else {
        lines << tr("FlightGear's output: last packet %1 ms ago, %2 taken, %3 ignored")
                     .arg(age)
                     .arg(mirror.packets())
                     .arg(m_session.feed().badPackets());
    }
    lines << (m_session.linkServed() ? tr("Link: served")
                                     : tr("Link: not served (FlightGear is not there)"));
    const AircraftProfile &profile = m_session.table().profile();
    // Both strings go in through a single arg call, so a "%2" inside an aircraft's name is not
    // taken for a place to fill.
    lines << tr("Aircraft: %1 (as \"%2\")")
                 .arg(profile.name.isEmpty() ? tr("not reported yet") : profile.name,
                      profile.title);
    // Without a packet the map holds no position worth showing. Five decimals of a degree are
    // steps of about 1.1 m in latitude.
    if (age >= 0) {
        lines << tr("Position: %1, %2, %3 ft")
                     .arg(latitudeFromRaw(map.s64(PlaneLatitude)), 0, 'f', 5)
                     .arg(longitudeFromRaw(map.s64(PlaneLongitude)), 0, 'f', 5)
                     .arg(qRound(altitudeFromRaw(map.s64(PlaneAltitude))));
        lines << tr("Heading: %1 true, airspeed %2 kt")
                     .arg(GeoMath::normalized(decodeHeading(map.s32(PlaneHeading))), 0, 'f', 1)
                     .arg(qRound(speedFromRaw(map.s32(IndicatedAirspeed))));
    }
    return lines.join(QLatin1Char('\n'));
}

void BridgeWindow::refresh()
{
    const AircraftProfile &profile = m_session.table().profile();
    m_aircraft->setText(
        tr("FlightGear aircraft: %1").arg(profile.name.isEmpty() ? tr("unknown") : profile.name));
    // The tick follows the mirror, so a pause made elsewhere shows here, and a click the mirror
    // does not confirm is undone at a later refresh.
    m_pause->setChecked(m_session.mirror().map().s32(MapLayout::Pause) != 0);
    // The menu entries above are kept current even while the window is hidden or minimized; only
    // the building of the text is saved.
    if (isMinimized() || !isVisible())
        return;
    m_readout->setText(readout());
}

void BridgeWindow::openSpeedDialog()
{
    // m_speedDialog is a QPointer and turns null when the dialog is deleted, so a second one is
    // made only after the first is gone.
    if (m_speedDialog) {
        m_speedDialog->raise();
        return;
    }
    const double knots =
        MapLayout::speedFromRaw(m_session.mirror().map().s32(MapLayout::IndicatedAirspeed));
    m_speedDialog = new SpeedDialog(
        knots, [this](double wanted) { m_session.setAirspeed(wanted); }, this);
    // Not exec(): the link and the window socket go on while it is open.
    m_speedDialog->open();
}

} // namespace fg
