// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimSession.h"

#include "GeoMath.h"
#include "MapLayout.h"
#include "SimLog.h"

#include <QtEndian>

#include <algorithm>

// Joins the simulation, its step timer and the modules around one variable map. A module's write
// is announced through takeWritten(), and the session's own writes go through writeWord(); both
// end in the simulation's written(). prepare() comes first, since it loads the scenery and the
// aircraft that the other calls use, and nothing is stepped until run() starts the timer.
SimSession::SimSession(const Installation &installation, SimLog &log, QObject *parent)
    : QObject(parent)
    , m_installation(installation)
    , m_log(log)
    , m_modules(log)
{
    // Qt's default coarse timer may stray by about 5 percent, and the flight is stepped by these
    // timeouts.
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { m_simulation.tick(); });
}

// The modules go first: they hold the map and the written callback.
SimSession::~SimSession()
{
    m_modules.stopAll();
}

void SimSession::prepare()
{
    QString error;
    // Missing scenery is logged and does not stop the session; resetFlight() can place the
    // aircraft without a runway.
    if (!m_simulation.loadScenery(m_installation.sceneryPath(), &error))
        m_log.report(QStringLiteral("flying without scenery: %1").arg(error));
    m_simulation.loadMagneticModel(m_installation.folder() + QLatin1Char('/'));

    QString problem;
    // An empty title means the simulation's present aircraft is kept. A title that comes with a
    // problem is still used, and the problem is only logged.
    const QString title = m_installation.startingAircraft(&problem);
    if (title.isEmpty()) {
        m_log.report(
            QStringLiteral("%1; flying the %2").arg(problem, m_simulation.aircraft().title));
        resetFlight();
        return;
    }
    if (!problem.isEmpty())
        m_log.report(problem);
    if (!m_simulation.setAircraft(title)) {
        m_log.report(QStringLiteral("unknown aircraft \"%1\" in the situation; flying the %2")
                         .arg(title, m_simulation.aircraft().title));
    }
    resetFlight();
}

void SimSession::resetFlight()
{
    const Scenery &scenery = m_simulation.scenery();
    // The list holds indices into scenery.runways(), the same numbers placeOnRunway() takes.
    const std::vector<int> nearHome = scenery.runwaysNear(HomeLatitude, HomeLongitude, 10);
    const auto distanceFromHome = [&scenery](int index) {
        const SceneryRunway &runway = scenery.runways().at(size_t(index));
        return GeoMath::distanceNm(HomeLatitude, HomeLongitude, runway.latitude, runway.longitude);
    };
    const auto nearest = std::min_element(nearHome.begin(), nearHome.end(), [&](int a, int b) {
        return distanceFromHome(a) < distanceFromHome(b);
    });
    // For an empty list min_element returns end(), which must not be dereferenced. The aircraft
    // then stands at the home coordinates with altitude and heading 0.
    if (nearest == nearHome.end())
        m_simulation.placeAt(HomeLatitude, HomeLongitude, 0, 0);
    else
        m_simulation.placeOnRunway(*nearest);
}

void SimSession::startModules(const QString &linkEndpoint)
{
    // m_host.endpoint points into these bytes, so they are kept in a member; a local array would
    // leave the modules a dangling pointer.
    m_linkEndpoint = linkEndpoint.toLocal8Bit();
    m_host.map = m_simulation.map();
    m_host.endpoint = m_linkEndpoint.constData();
    // The callback is a plain function without an object, so the session passes itself as context
    // and takeWritten() casts it back.
    m_host.context = this;
    m_host.written = &SimSession::takeWritten;
    m_modules.loadAll(m_installation.modulesFolder(), m_host);
}

void SimSession::takeWritten(void *context, unsigned int offset, unsigned int length)
{
    static_cast<SimSession *>(context)->m_simulation.written(offset, length);
}

void SimSession::run(int timeAcceleration)
{
    m_simulation.setTimeAcceleration(timeAcceleration);
    // The interval is the same at every acceleration; the factor is handed to the simulation
    // instead.
    m_stepTimer.start(FlightSimulation::TickIntervalMs);
}

bool SimSession::chooseAircraft(const QString &title)
{
    // An unknown title changes neither the situation file nor the menu's mark, as both follow only
    // after this succeeds.
    if (!m_simulation.setAircraft(title))
        return false;
    QString error;
    // The aircraft is already loaded here, so a failed write is logged and the choice still
    // counts.
    if (!m_installation.writeTemporarySituation(title, &error))
        m_log.report(error);
    emit aircraftChanged(title);
    return true;
}

bool SimSession::goToAirport(int locid)
{
    const std::vector<SceneryRunway> &runways = m_simulation.scenery().runways();
    // The first match in the scenery's order wins, and its index is what placeOnRunway() needs.
    for (size_t i = 0; i < runways.size(); ++i) {
        if (runways[i].locid == locid) {
            m_simulation.placeOnRunway(int(i));
            return true;
        }
    }
    // An airport without a listed runway is still reachable: the aircraft is put at the airport's
    // own position and elevation and keeps its present heading.
    for (const SceneryAirport &airport : m_simulation.scenery().airports()) {
        if (airport.locid == locid) {
            m_simulation.placeAt(airport.latitude, airport.longitude, airport.elevationFeet,
                                 m_simulation.status().trueHeading);
            return true;
        }
    }
    return false;
}

void SimSession::writeWord(quint32 offset, qint32 value, int width)
{
    // Through the map and the written notice, as a client's write arrives.
    unsigned char *word = m_simulation.map() + offset;
    // The value is cut to the width and stored low byte first: 0x1234 with width 2 becomes 34 12.
    // Callers pass 1, 2 or 4, and the width must match the variable, or its neighbours are
    // overwritten.
    if (width == 1)
        *word = quint8(value);
    else if (width == 2)
        qToLittleEndian(qint16(value), word);
    else
        qToLittleEndian(value, word);
    m_simulation.written(offset, quint32(width));
}

void SimSession::flyAt(double altitudeFeet)
{
    // Taken before the aircraft is moved; the heading and variation in this copy also set the
    // autopilot below.
    const FlightStatus now = m_simulation.status();
    m_simulation.placeAt(now.latitude, now.longitude, altitudeFeet, now.trueHeading);
    m_simulation.setSpeed(m_simulation.aircraft().cruiseKnots);

    using namespace MapLayout;
    // Engines are numbered from 1. Multiplying before dividing matters in whole numbers, since 3 /
    // 4 alone would be 0.
    for (int engine = 1; engine <= m_simulation.aircraft().engines; ++engine)
        writeWord(throttleOffset(engine), ThrottleFull * 3 / 4, 2);
    writeWord(ParkingBrake, 0, 4);
    writeWord(FlapsLever, 0, 2);
    // The lever of an aircraft with fixed gear is left as it is.
    if (m_simulation.aircraft().retractableGear)
        writeWord(GearLever, 0, 2);
    // The autopilot is given a magnetic heading: true 90 with a variation of 4 gives 86. Near
    // north the difference can fall below zero, hence normalized().
    const double magneticHeading = GeoMath::normalized(now.trueHeading - now.magneticVariation);
    // The targets are written before the holds, and the master switch last, so the autopilot
    // already has its heading and altitude when it is engaged.
    writeWord(AutopilotHeading, autopilotHeadingToRaw(magneticHeading), 4);
    writeWord(AutopilotAltitude, autopilotAltitudeToRaw(altitudeFeet), 4);
    writeWord(AutopilotVerticalSpeed, 0, 4);
    writeWord(AutopilotHeadingHold, 1, 1);
    writeWord(AutopilotAltitudeHold, 1, 1);
    writeWord(AutopilotMaster, 1, 4);
}

void SimSession::setAutopilot(bool on)
{
    // Only the master switch changes; the holds and targets stay as they were last set.
    writeWord(MapLayout::AutopilotMaster, on ? 1 : 0, 4);
}
