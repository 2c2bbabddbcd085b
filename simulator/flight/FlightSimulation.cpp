// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlightSimulation.h"

#include "FlightModel.h"
#include "MapSync.h"

#include "nav/MagneticModel.h"

#include <algorithm>
#include <cmath>

namespace {
// Where a new simulation stands until the program places the aircraft.
constexpr double StartLatitude = 47.45;
constexpr double StartLongitude = -122.31;
} // namespace

// The model gets a reference to m_scenery and a function that goes through this object, which is
// why the class cannot be copied. placeAt() comes last because it looks up the ground and
// publishes the finished state to the map.
FlightSimulation::FlightSimulation()
    : m_magnetic(std::make_unique<MagneticModel>())
{
    // Looks m_magnetic up at each call, so data loaded later is used without building a new model.
    m_model = std::make_unique<FlightModel>(m_scenery, [this](double latitude, double longitude) {
        return m_magnetic->magneticdeclination(latitude, longitude);
    });
    m_map.setU8(MapLayout::IgnoreCrashes, 1);
    m_map.setS32(MapLayout::ParkingBrake, MapLayout::ParkingBrakeSet);
    m_map.setS16(MapLayout::GearLever, MapLayout::GearDown);
    MapSync::loadAircraftWords(m_map, m_model->aircraft());
    m_model->state().newPlaneSeconds = 0;
    placeAt(StartLatitude, StartLongitude, 0, 0);
}

FlightSimulation::~FlightSimulation() = default;

bool FlightSimulation::loadScenery(const QString &storePath, QString *error)
{
    Scenery loaded;
    // Loads into a local object first. A failed load replaces the earlier scenery with an empty
    // one instead of keeping it.
    if (!loaded.load(storePath, error)) {
        setScenery(Scenery());
        return false;
    }
    setScenery(loaded);
    return true;
}

void FlightSimulation::setScenery(const Scenery &scenery)
{
    // Assigned in place because the model holds a reference to this very object.
    m_scenery = scenery;
    sceneryChanged();
}

// The runways get their variation first. Then the model drops its cached value and checks anew
// whether the aircraft is on the ground, and only then does the result go to the map.
void FlightSimulation::sceneryChanged()
{
    m_scenery.applyVariation([this](double latitude, double longitude) {
        return m_magnetic->magneticdeclination(latitude, longitude);
    });
    m_model->forgetVariation();
    m_model->positionChanged();
    publish();
}

const Scenery &FlightSimulation::scenery() const
{
    return m_scenery;
}

void FlightSimulation::loadMagneticModel(const QString &programFolder)
{
    // Runway headings depend on the variation too, so the full scenery refresh follows.
    m_magnetic->loadmagmodel(programFolder);
    sceneryChanged();
}

bool FlightSimulation::setAircraft(const QString &title)
{
    const std::optional<AircraftType> aircraft = AircraftTable::byTitle(title);
    if (!aircraft)
        return false;
    m_model->setAircraft(*aircraft);
    // The map's aircraft words have to change together with the model, or clients would read the
    // old type beside the new state.
    MapSync::loadAircraftWords(m_map, *aircraft);
    publish();
    return true;
}

const AircraftType &FlightSimulation::aircraft() const
{
    return m_model->aircraft();
}

void FlightSimulation::placeOnRunway(int runwayIndex)
{
    // An index outside the list is ignored and the aircraft stays where it is.
    if (runwayIndex < 0 || size_t(runwayIndex) >= m_scenery.runways().size())
        return;
    const SceneryRunway &runway = m_scenery.runways()[size_t(runwayIndex)];
    // Set in the map, not in the model: each step reads its controls from there.
    m_map.setS32(MapLayout::ParkingBrake, MapLayout::ParkingBrakeSet);
    placeAt(runway.latitude, runway.longitude, runway.elevationFeet, runway.trueHeading);
}

void FlightSimulation::placeAt(double latitude, double longitude, double altitudeFeet,
                               double trueHeading)
{
    AircraftState &state = m_model->state();
    state.latitudeRaw = MapLayout::latitudeToRaw(latitude);
    state.longitudeRaw = MapLayout::longitudeToRaw(longitude);
    // The inner fmod can be negative; adding a turn and reducing again gives 0 up to 360. -90
    // becomes 270, and 720 becomes 0.
    state.trueHeading = std::fmod(std::fmod(trueHeading, 360.0) + 360.0, 360.0);
    state.setAltitudeFeet(altitudeFeet);
    // Must follow the new position and altitude, because it looks up the ground there and decides
    // whether the aircraft stands on it.
    m_model->stopAndReset();
    // Closes the gap left by the ground tolerance: an aircraft placed 2 feet above the ground, or
    // below it, ends up exactly on it.
    if (state.onGround)
        state.setAltitudeFeet(m_model->surface().elevationFeet);
    publish();
}

void FlightSimulation::step()
{
    FlightControls controls = MapSync::readControls(m_map);
    // The copy shows which controls the model changed itself, for example in an automatic landing.
    // Only then are changes written back.
    const FlightControls before = controls;
    m_model->step(StepSeconds, controls);
    if (controls != before)
        MapSync::writeControlChanges(m_map, before, controls);
    publish();
}

void FlightSimulation::tick()
{
    // Acceleration runs more steps of the same size, so the flight behaves alike at any rate: at
    // 4, one tick covers 0.1 simulated seconds.
    for (int i = 0; i < m_timeAcceleration; ++i)
        step();
}

void FlightSimulation::runFor(double seconds)
{
    // Rounds to the nearest step: 1 second is 40 steps, 0.03 is one, and 0.01 is none.
    const long long steps = std::llround(seconds * StepsPerSecond);
    for (long long i = 0; i < steps; ++i)
        step();
}

void FlightSimulation::setTimeAcceleration(int stepsPerTick)
{
    m_timeAcceleration = std::clamp(stepsPerTick, 1, 256);
}

unsigned char *FlightSimulation::map()
{
    return m_map.data();
}

void FlightSimulation::written(quint32 offset, quint32 length)
{
    // The model takes the client's values in first, so that the publish after it sends out the
    // state that includes them.
    MapSync::takeIn(m_map, offset, length, *m_model);
    publish();
}

void FlightSimulation::setSpeed(double knots)
{
    if (m_model->state().crashed)
        return;
    // A one-time change, not a held speed: in the air the next steps pull it back towards what
    // throttle and climb give.
    m_model->state().airspeedKnots = std::max(0.0, knots);
    publish();
}

void FlightSimulation::setPaused(bool paused)
{
    // Only the map word changes; the next step reads it and stops before the clock advances.
    m_map.setS32(MapLayout::Pause, paused ? 1 : 0);
}

void FlightSimulation::setSlew(bool slewing)
{
    m_map.setU8(MapLayout::Slew, slewing ? 0xFF : 0);
}

void FlightSimulation::setRunwaysBlocked(bool blocked)
{
    m_model->setRunwaysBlocked(blocked);
}

void FlightSimulation::setClock(int secondsOfDay)
{
    // Wraps both ways: -1 becomes 86399 and 90000 becomes 3600.
    m_model->state().setSecondsOfDay(secondsOfDay);
    publish();
}

void FlightSimulation::publish()
{
    MapSync::publish(m_map, *m_model);
}

FlightStatus FlightSimulation::status() const
{
    const AircraftState &state = m_model->state();
    // Controls come from the map and not from the last step, so a client's latest words show at
    // once, even while paused.
    const FlightControls controls = MapSync::readControls(m_map);
    FlightStatus status;
    status.aircraftTitle = m_model->aircraft().title;
    status.latitude = state.latitude();
    status.longitude = state.longitude();
    status.altitudeFeet = state.altitudeFeet();
    status.groundElevationFeet = m_model->surface().elevationFeet;
    status.trueHeading = state.trueHeading;
    status.magneticVariation = m_model->magneticVariation();
    status.airspeedKnots = state.airspeedKnots;
    status.verticalSpeedFeetPerMinute = state.verticalSpeed;
    status.bankDegrees = state.bankDegrees;
    status.pitchDegrees = state.pitchDegrees;
    status.onGround = state.onGround;
    status.autopilotMaster = controls.autopilotMaster;
    status.headingHold = controls.headingHold;
    status.autopilotHeading = controls.autopilotHeading;
    status.altitudeHold = controls.altitudeHold;
    status.autopilotAltitudeFeet = controls.autopilotAltitudeFeet;
    status.autopilotVerticalSpeed = controls.autopilotVerticalSpeed;
    status.flapsLever = controls.flapsLever;
    status.flapsPosition = state.flapsPosition;
    status.gearDown = controls.gearDown;
    status.gearPosition = state.gearPosition;
    status.throttles = controls.throttle;
    status.leftBrake = controls.leftBrake;
    status.rightBrake = controls.rightBrake;
    status.parkingBrake = controls.parkingBrake;
    status.paused = controls.paused;
    status.slewing = controls.slewing;
    status.crashed = state.crashed;
    status.crashDetection = controls.crashDetection;
    status.overspeed = m_model->overspeed();
    status.landing = m_model->landing();
    status.secondsOfDay = state.secondsOfDay();
    status.towerLatitude = MapLayout::towerLatitudeFromRaw(m_map.s48(MapLayout::TowerLatitude));
    const double towerEast = MapLayout::towerLongitudeFromRaw(m_map.u48(MapLayout::TowerLongitude));
    // Turns 0 up to 360 degrees east into -180 up to 180: 237.69 becomes -122.31.
    status.towerLongitude = towerEast >= 180 ? towerEast - 360 : towerEast;
    status.towerAltitudeFeet = MapLayout::towerAltitudeFromRaw(m_map.s32(MapLayout::TowerAltitude));
    return status;
}
