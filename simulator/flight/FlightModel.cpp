// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlightModel.h"

#include "GeoMath.h"

#include <algorithm>
#include <cmath>

namespace {
using Kind = AircraftType::Kind;

constexpr qint64 MillisecondsPerDay = 86400 * 1000;
constexpr double StandardRateDegreesPerSecond = 3;
// Heading error in degrees becomes degrees per second, capped at the standard rate, so a turn
// starts to ease off 3 degrees before its target.
constexpr double HeadingGainPerSecond = 1;
constexpr double VerticalAccelerationFpmPerSecond = 1000;
// With the 5 knots per second cap below, the lag only shapes the last 30 knots (6 * 5) of a speed
// change.
constexpr double SpeedLagSeconds = 6;
constexpr double MaxSpeedChangeKnotsPerSecond = 5;
// A 1200 feet per minute climb starts to ease off 100 feet from the target.
constexpr double CaptureGainPerMinute = 12; // feet per minute per foot from the target
constexpr double AutopilotFloorFeet = 100;  // the autopilot never holds lower above the ground
constexpr double StallSinkFeetPerMinute = 1200;
constexpr double LevelThrottle = 0.5;
constexpr double RollingFrictionKnotsPerSecond = 0.3;
constexpr double BrakingKnotsPerSecond = 6;
constexpr double OffRunwayCrashKnots = 40;
constexpr double FlapsTravelPerSecond = 1.0 / 6;
constexpr double GearTravelPerSecond = 1.0 / 5;
constexpr double LandingFlaps = 6144.0 / MapLayout::FlapsFull;
constexpr double GravityFeetPerSecond2 = 32.174;
constexpr double FeetPerSecondPerKnot = 1.68781;
constexpr double StoppedKnots = 0.5;
constexpr double NewPlaneSeconds = 4; // how long a new aircraft reads as new
} // namespace

// Keeps a reference to the scenery, so a scenery assigned into the same object is seen at the next
// look-up. Nothing is looked up here: the surface under the aircraft is first filled in by
// positionChanged() or step().
FlightModel::FlightModel(const Scenery &scenery, Variation variation)
    : m_scenery(scenery)
    , m_variationAt(std::move(variation))
    , m_aircraft(AircraftTable::defaultAircraft())
{}

// The gear starts down and the new-aircraft countdown starts afresh; position, heading and flaps
// stay as they were.
void FlightModel::setAircraft(const AircraftType &aircraft)
{
    m_aircraft = aircraft;
    m_state.gearPosition = 1;
    m_state.newPlaneSeconds = NewPlaneSeconds;
    stopAndReset();
}

// Altitude and heading are kept. positionChanged() then decides anew whether the aircraft stands
// on the ground, because a crash had forced that flag on.
void FlightModel::stopAndReset()
{
    m_state.airspeedKnots = 0;
    m_state.verticalSpeed = 0;
    m_state.bankDegrees = 0;
    m_state.pitchDegrees = 0;
    m_state.crashed = false;
    m_autoland.disengage();
    positionChanged();
}

void FlightModel::reduceSpeed(double knots)
{
    if (m_state.crashed)
        return;
    m_state.airspeedKnots = std::max(0.0, m_state.airspeedKnots - knots);
}

// Only sets the flag and leaves the altitude alone. With ground at 433 feet, 435 counts as on the
// ground and 437 as flying; anything below the ground counts as on it too.
void FlightModel::positionChanged()
{
    refreshSurroundings();
    m_state.onGround = m_state.altitudeFeet() <= m_surface.elevationFeet + GroundToleranceFeet;
}

void FlightModel::forgetVariation()
{
    m_variationCell = -1;
    // Leaves the on-ground flag as it is; a caller whose ground height may have changed calls
    // positionChanged() as well.
    refreshSurroundings();
}

void FlightModel::refreshSurroundings()
{
    const double latitude = m_state.latitude();
    const double longitude = m_state.longitude();
    m_surface = m_scenery.surfaceAt(latitude, longitude);
    // The variation changes slowly; work it out again only every quarter degree.
    const qint64 cell = std::llround(latitude * 4) * 10000 + std::llround(longitude * 4);
    // At 47.45, -122.31 the cell is 190 * 10000 - 489 = 1899511. Even a full turn of longitude is
    // only 1440 quarter degrees, so neighbouring latitude rows cannot overlap.
    if (cell != m_variationCell) {
        m_variationCell = cell;
        m_variation = m_variationAt ? m_variationAt(latitude, longitude) : 0.0;
    }
}

// The order matters. The landing goes first because it sets throttles, gear and flaps that the
// later calls read in the same step. Then the surfaces move, the aircraft rolls or flies, and it
// is moved along its heading. The ground is looked up only after that, so that contact is judged
// against the terrain at the new position.
void FlightModel::step(double seconds, FlightControls &controls)
{
    if (controls.paused)
        return;
    advanceClock(seconds);
    // Tested before the crash below, so slewing also gets the aircraft out of a crash. The
    // position may have been changed from outside, hence the fresh ground check.
    if (controls.slewing) {
        // Slewing: the aircraft stays where it is put.
        m_state.airspeedKnots = 0;
        m_state.verticalSpeed = 0;
        m_state.bankDegrees = 0;
        m_state.pitchDegrees = 0;
        m_state.crashed = false;
        m_autoland.disengage();
        positionChanged();
        return;
    }
    // After a crash only the clock and the new-aircraft countdown go on, until slewing or
    // stopAndReset() clears it.
    if (m_state.crashed)
        return;
    updateLanding(seconds, controls);
    // Stays empty unless an approach is being flown; flyInAir() then falls back to the autopilot
    // or the hand controls.
    std::optional<Autoland::Guidance> guidance;
    flyLanding(controls, guidance);
    moveSurfaces(seconds, controls);
    // Taken after flyLanding(), which may just have changed the throttles.
    const double throttle = averageThrottle(controls);
    if (m_state.onGround)
        rollOnGround(seconds, controls, throttle);
    else
        flyInAir(seconds, controls, throttle, guidance);
    moveAlongHeading(seconds);
    refreshSurroundings();
    checkGroundContact(controls);
}

void FlightModel::advanceClock(double seconds)
{
    // A step of 0.025 seconds adds exactly 25 milliseconds, so 40 steps make one second without
    // drift. 86399975 + 25 wraps to 0 at midnight.
    m_state.clockMilliseconds =
        (m_state.clockMilliseconds + std::llround(seconds * 1000)) % MillisecondsPerDay;
    m_state.newPlaneSeconds = std::max(0.0, m_state.newPlaneSeconds - seconds);
}

// The switch arms one landing; it looks for a runway once a second while armed,
// and is spent when the landing ends until it is switched off and on again.
void FlightModel::updateLanding(double seconds, const FlightControls &controls)
{
    // Switching off ends the landing in any phase. Clearing the retry time lets the next switch-on
    // look for a runway at once.
    if (!controls.landingSwitch) {
        m_autoland.disengage();
        m_landingDone = false;
        m_landingRetry = 0;
        return;
    }
    // The switch may already be on before take-off: the search begins once the aircraft has left
    // the ground.
    if (m_autoland.active() || m_landingDone || m_state.onGround)
        return;
    m_landingRetry -= seconds;
    if (m_landingRetry > 0)
        return;
    // Set before the attempt, so that if no landing becomes active the next look comes a second
    // later and not on every step.
    m_landingRetry = 1;
    m_autoland.engage(m_scenery, m_aircraft, m_state.latitude(), m_state.longitude(),
                      m_state.altitudeFeet(), m_state.trueHeading, m_state.airspeedKnots);
}

// Flies the landing by overwriting controls. During the approach it also fills in guidance for
// flyInAir(); during the rollout guidance stays empty and only throttles and brakes are worked.
void FlightModel::flyLanding(FlightControls &controls, std::optional<Autoland::Guidance> &guidance)
{
    // The lower of the two counts keeps the index inside the throttle array.
    const int engines = std::min(m_aircraft.engines, MapLayout::MaxEngines);
    const auto setThrottles = [&](double value) {
        for (int e = 0; e < engines; ++e)
            controls.throttle[size_t(e)] = value;
    };
    if (m_autoland.approaching()) {
        // Gives the landing up for good until the switch is cycled. The throttles keep their last
        // setting, and flight goes on by autopilot or by hand from this same step.
        if (m_autoland.overshot(m_state.latitude(), m_state.longitude())) {
            m_autoland.disengage();
            m_landingDone = true;
            return;
        }
        guidance = m_autoland.approach(m_aircraft, m_state.latitude(), m_state.longitude(),
                                       m_state.altitudeFeet(), m_state.airspeedKnots);
        // throttleFor() turns the wanted speed and descent into a lever position, which flyInAir()
        // turns back into the same target speed.
        setThrottles(guidance->throttleIdle
                         ? 0.0
                         : throttleFor(guidance->speedKnots, guidance->verticalSpeed));
        // Gear and flaps are only ever extended here: a lever already further down is left alone.
        if (guidance->gearDown && m_aircraft.retractableGear)
            controls.gearDown = true;
        if (guidance->landingFlaps && controls.flapsLever < LandingFlaps)
            controls.flapsLever = LandingFlaps;
    } else if (m_autoland.phase() == Autoland::Phase::Rollout) {
        setThrottles(0);
        controls.leftBrake = 1;
        controls.rightBrake = 1;
        // The parking brake takes over from the toe brakes before the landing lets go, so the
        // aircraft stays put. Marking the landing as done keeps a switch left on from starting
        // another one after the next take-off.
        if (m_state.airspeedKnots < StoppedKnots) {
            m_state.airspeedKnots = 0;
            controls.leftBrake = 0;
            controls.rightBrake = 0;
            controls.parkingBrake = true;
            m_autoland.disengage();
            m_landingDone = true;
        }
    }
}

void FlightModel::moveSurfaces(double seconds, FlightControls &controls)
{
    // Full flaps travel takes 6 seconds. Clamping the remaining distance to one step makes the
    // flaps stop exactly at the lever instead of swinging round it.
    const double flapsStep = FlapsTravelPerSecond * seconds;
    m_state.flapsPosition +=
        std::clamp(controls.flapsLever - m_state.flapsPosition, -flapsStep, flapsStep);
    // A fixed gear forces the lever down as well, and step() hands that change back to the caller
    // through controls.
    if (!m_aircraft.retractableGear) {
        controls.gearDown = true;
        m_state.gearPosition = 1;
        return;
    }
    if (m_state.onGround)
        return; // the gear cannot fold under the aircraft's weight
    const double gearStep = GearTravelPerSecond * seconds;
    m_state.gearPosition +=
        std::clamp((controls.gearDown ? 1.0 : 0.0) - m_state.gearPosition, -gearStep, gearStep);
}

double FlightModel::averageThrottle(const FlightControls &controls) const
{
    const int engines = std::min(m_aircraft.engines, MapLayout::MaxEngines);
    // Without engines the throttle counts as 0, which also avoids dividing by zero. Levers beyond
    // the fitted engines are ignored; two engines at 1 and 0 give 0.5.
    if (engines <= 0)
        return 0;
    double sum = 0;
    for (int e = 0; e < engines; ++e)
        sum += controls.throttle[size_t(e)];
    return sum / engines;
}

double FlightModel::stallSpeed() const
{
    // Full flaps take 15 percent off: a 50 knot stall becomes 42.5.
    return m_aircraft.stallKnots * (1 - 0.15 * m_state.flapsPosition);
}

double FlightModel::rotationSpeed() const
{
    return m_aircraft.rotationKnots * (1 - 0.1 * m_state.flapsPosition);
}

namespace {
// How much of the power a climb takes away from the speed (negative in a descent).
double climbShare(const AircraftType &aircraft, double verticalSpeed)
{
    // A climb at the aircraft's full rate costs half the speed range, and a descent at that rate
    // gives as much back. The floor of 500 keeps a very small climb rate from blowing up the
    // quotient.
    return verticalSpeed / std::max(aircraft.climbFeetPerMinute, 500.0) * 0.5;
}
} // namespace

// Level flight spans these speeds from no power to full power; flaps and the
// gear make both slower.
FlightModel::SpeedRange FlightModel::levelSpeeds() const
{
    if (m_aircraft.kind == Kind::Helicopter)
        return {0, m_aircraft.cruiseKnots * 1.1, 0, 1.3};
    // A 120 knot cruise gives 134.4 knots clean and about 118.3 with full flaps; a lowered
    // retractable gear takes another 5 percent off.
    double fastest = m_aircraft.cruiseKnots * 1.12 * (1 - 0.12 * m_state.flapsPosition);
    if (m_aircraft.retractableGear)
        fastest *= 1 - 0.05 * m_state.gearPosition;
    // The flaps factor is the one in stallSpeed(), so the slowest level speed stays 1.3 times the
    // stall speed at every setting. The share may fall to -0.3, so a steep climb can still stall:
    // with a 50 knot stall and a fastest speed of 134.4, the range starts at 65 and reaches down
    // to about 44.
    return {m_aircraft.stallKnots * 1.3 * (1 - 0.15 * m_state.flapsPosition), fastest, -0.3, 1.6};
}

// The share of the speed range the throttle buys: a helicopter needs half
// power to hover before it moves ahead, and the sailplane glides at a fixed share.
double FlightModel::speedPower(double throttle) const
{
    switch (m_aircraft.kind) {
    case Kind::Helicopter:
        // Half throttle gives 0 and full throttle 1. Less than half goes negative, which
        // speedTarget() clamps to a standstill.
        return (throttle - LevelThrottle) / LevelThrottle;
    case Kind::Sailplane:
        return 0.6;
    case Kind::Aeroplane:
        break;
    }
    return throttle;
}

// Level speed rises with power; a climb costs speed and a descent adds it,
// far enough to pass the never-exceed speed in a dive.
double FlightModel::speedTarget(double throttle, double verticalSpeed) const
{
    // With a range of 65 to 134.4 knots, throttle 0.75 settles at about 117 in level flight and at
    // about 82 in a climb at the full rate (share 0.75 - 0.5).
    const SpeedRange range = levelSpeeds();
    const double share = std::clamp(speedPower(throttle) - climbShare(m_aircraft, verticalSpeed),
                                    range.lowestShare, range.highestShare);
    return std::max(0.0, range.slowest + (range.fastest - range.slowest) * share);
}

// The throttle that gives this speed at this vertical speed (speedTarget turned round).
double FlightModel::throttleFor(double speedKnots, double verticalSpeed) const
{
    if (m_aircraft.kind == Kind::Sailplane)
        return 0;
    const SpeedRange range = levelSpeeds();
    // Adds the climb share that speedTarget() subtracts. The two methods must be changed together,
    // or the automatic landing will miss its speeds.
    const double power = (speedKnots - range.slowest) / (range.fastest - range.slowest) +
                         climbShare(m_aircraft, verticalSpeed);
    const double throttle =
        m_aircraft.kind == Kind::Helicopter ? power * LevelThrottle + LevelThrottle : power;
    // A speed out of reach ends at idle or full throttle.
    return std::clamp(throttle, 0.0, 1.0);
}

double FlightModel::ceilingFactor() const
{
    // 1 at sea level and below, 0 from the ceiling upwards: at 3500 feet under a 14000 foot
    // ceiling it is 0.75.
    return std::clamp(1 - m_state.altitudeFeet() / m_aircraft.ceilingFeet, 0.0, 1.0);
}

// The vertical speed the power alone gives: a climb above half power, a
// descent below it, less climb towards the ceiling.
double FlightModel::powerClimb(double throttle) const
{
    if (m_aircraft.kind == Kind::Sailplane)
        return -m_aircraft.idleSinkFeetPerMinute;
    // An aircraft that climbs 700 feet per minute gets 350 at throttle 0.75 at sea level. The
    // descent below is not scaled by altitude.
    if (throttle >= LevelThrottle)
        return m_aircraft.climbFeetPerMinute * (throttle - LevelThrottle) / (1 - LevelThrottle) *
               ceilingFactor();
    return -m_aircraft.idleSinkFeetPerMinute * (LevelThrottle - throttle) / LevelThrottle;
}

// Altitude hold: towards the autopilot altitude at the autopilot's rate (its
// own rate when that is 0), easing off to level at the target.
double FlightModel::autopilotVerticalSpeed(const FlightControls &controls) const
{
    // A target below the terrain margin is raised, so the hold follows rising ground.
    const double target =
        std::max(controls.autopilotAltitudeFeet, m_surface.elevationFeet + AutopilotFloorFeet);
    const double error = target - m_state.altitudeFeet();
    // Only the size of the set rate counts; whether to climb or descend comes from the altitude
    // error.
    const double rate = std::abs(controls.autopilotVerticalSpeed) >= 1
                            ? std::abs(controls.autopilotVerticalSpeed)
                            : m_aircraft.autopilotRateFeetPerMinute;
    // At a rate of 700, an error of 100 feet still gives 700, while 20 feet gives 240.
    const double wanted =
        std::copysign(std::min(rate, std::abs(error) * CaptureGainPerMinute), error);
    // std::clamp needs its lower bound not to exceed the upper one. For a sailplane the upper
    // bound is minus the idle sink, so its descent rate must be at least as large as that sink.
    return std::clamp(wanted, -m_aircraft.descentFeetPerMinute, highestClimb());
}

// What the aircraft can climb at best here; the sailplane only sinks.
double FlightModel::highestClimb() const
{
    if (m_aircraft.kind == Kind::Sailplane)
        return -m_aircraft.idleSinkFeetPerMinute;
    return m_aircraft.climbFeetPerMinute * ceilingFactor();
}

// Without the landing: the autopilot's altitude hold, or else the power and
// the elevator with its trim.
double FlightModel::wantedVerticalSpeed(const FlightControls &controls, double throttle) const
{
    // While altitude is held, elevator and trim have no effect and the throttle only sets the
    // speed.
    if (controls.autopilotMaster && controls.altitudeHold)
        return autopilotVerticalSpeed(controls);
    // Elevator and trim share one full deflection, worth half the climb rate: 350 feet per minute
    // for a 700 foot climber.
    const double pitch = std::clamp(controls.elevator + controls.elevatorTrim, -1.0, 1.0);
    return powerClimb(throttle) + pitch * 0.5 * m_aircraft.climbFeetPerMinute;
}

void FlightModel::rollOnGround(double seconds, const FlightControls &controls, double throttle)
{
    const double wantedClimb = wantedVerticalSpeed(controls, throttle);
    double &speed = m_state.airspeedKnots;
    // Each toe brake does half the work, so one alone slows by 3 knots per second; the parking
    // brake counts as both.
    const double brake =
        controls.parkingBrake ? 1.0 : (controls.leftBrake + controls.rightBrake) / 2;
    double acceleration = -BrakingKnotsPerSecond * brake;
    if (speed > 0)
        acceleration -= RollingFrictionKnotsPerSecond;
    // Only aeroplanes gather speed on the ground, and not against the parking brake. Thrust fades
    // with the square of speed: three quarters are left at half the fastest level speed, none at
    // or above it.
    if (m_aircraft.kind == Kind::Aeroplane && !controls.parkingBrake) {
        const double fastest = levelSpeeds().fastest;
        acceleration += m_aircraft.groundAccelerationKnotsPerSecond * throttle *
                        std::max(0.0, 1 - (speed / fastest) * (speed / fastest));
    }
    speed = std::max(0.0, speed + acceleration * seconds);
    m_state.verticalSpeed = 0;
    m_state.pitchDegrees = 0;
    m_state.bankDegrees = 0;

    // A landing rollout must not lift off again, even if altitude hold or the elevator asks for a
    // climb.
    if (m_autoland.phase() == Autoland::Phase::Rollout || wantedClimb <= 0)
        return;
    const bool flying = m_aircraft.kind == Kind::Helicopter || speed >= rotationSpeed();
    if (flying) {
        m_state.onGround = false;
        // Starts with one step's worth of climb, 25 feet per minute at 0.025 seconds. It has to be
        // above zero: checkGroundContact() tells a lift-off at ground height from a touchdown by
        // it.
        m_state.verticalSpeed = std::min(wantedClimb, VerticalAccelerationFpmPerSecond * seconds);
    }
}

void FlightModel::flyInAir(double seconds, const FlightControls &controls, double throttle,
                           const std::optional<Autoland::Guidance> &guidance)
{
    // Guidance replaces autopilot and hand controls, but cannot ask for more climb than the
    // aircraft has.
    double wanted = guidance ? std::min(guidance->verticalSpeed, highestClimb())
                             : wantedVerticalSpeed(controls, throttle);
    // A stall overrides the autopilot and the landing alike; a steeper descent already wanted is
    // kept.
    if (m_aircraft.kind != Kind::Helicopter && m_state.airspeedKnots < stallSpeed())
        wanted = std::min(wanted, -StallSinkFeetPerMinute);

    const double verticalStep = VerticalAccelerationFpmPerSecond * seconds;
    m_state.verticalSpeed +=
        std::clamp(wanted - m_state.verticalSpeed, -verticalStep, verticalStep);
    m_state.setAltitudeFeet(m_state.altitudeFeet() + m_state.verticalSpeed * seconds / 60);

    // Uses the vertical speed just updated, so climbing or diving acts on the airspeed in the same
    // step.
    const double target = speedTarget(throttle, m_state.verticalSpeed);
    const double change = std::clamp((target - m_state.airspeedKnots) / SpeedLagSeconds,
                                     -MaxSpeedChangeKnotsPerSecond, MaxSpeedChangeKnotsPerSecond);
    m_state.airspeedKnots = std::max(0.0, m_state.airspeedKnots + change * seconds);

    // The landing comes first, then the held heading, made true by adding the variation. The
    // autopilot master alone keeps the present heading, which levels the wings. Only without any
    // of these does the aileron turn the aircraft.
    std::optional<double> heading;
    if (guidance)
        heading = guidance->trueHeading;
    else if (controls.autopilotMaster && controls.headingHold)
        heading = controls.autopilotHeading + m_variation;
    else if (controls.autopilotMaster)
        heading = m_state.trueHeading;
    turnTowards(seconds, heading, controls.aileron * StandardRateDegreesPerSecond);

    // Pitch is the angle of the flight path: 600 feet per minute at 100 knots is 10 over about 169
    // feet per second, or 3.4 degrees.
    const double forward = std::max(m_state.airspeedKnots * FeetPerSecondPerKnot, 1.0);
    m_state.pitchDegrees = GeoMath::degrees(std::atan2(m_state.verticalSpeed / 60, forward));
}

void FlightModel::turnTowards(double seconds, std::optional<double> targetHeading,
                              double manualRate)
{
    double rate = manualRate;
    // An error of 2 degrees turns at 2 degrees per second; 10 degrees is held to the standard rate
    // of 3.
    if (targetHeading)
        rate =
            GeoMath::signedDifference(*targetHeading, m_state.trueHeading) * HeadingGainPerSecond;
    rate = std::clamp(rate, -StandardRateDegreesPerSecond, StandardRateDegreesPerSecond);
    m_state.trueHeading = GeoMath::normalized(m_state.trueHeading + rate * seconds);
    // The bank of a balanced turn: its tangent is speed times turn rate over gravity. 100 knots at
    // 3 degrees per second gives about 15 degrees, and a hovering turn stays level.
    const double speed = m_state.airspeedKnots * FeetPerSecondPerKnot;
    m_state.bankDegrees =
        GeoMath::degrees(std::atan(speed * GeoMath::radians(rate) / GravityFeetPerSecond2));
}

void FlightModel::moveAlongHeading(double seconds)
{
    const double distanceNm = m_state.airspeedKnots * seconds / 3600;
    // At rest the raw position is not rewritten, so it keeps its exact bits.
    if (distanceNm <= 0)
        return;
    const double heading = GeoMath::radians(m_state.trueHeading);
    const double latitude = m_state.latitude();
    const double northDegrees = distanceNm * std::cos(heading) / GeoMath::NmPerDegreeLatitude;
    // Meridians close up towards the poles: at 60 degrees the same distance covers twice the
    // longitude. The floor keeps the quotient bounded close to a pole.
    const double cosine = std::max(0.01, std::cos(GeoMath::radians(latitude)));
    const double eastDegrees =
        distanceNm * std::sin(heading) / (GeoMath::NmPerDegreeLatitude * cosine);
    m_state.latitudeRaw =
        MapLayout::latitudeToRaw(std::clamp(latitude + northDegrees, -89.99, 89.99));
    // The longitude word wraps round the full turn by itself.
    m_state.longitudeRaw =
        static_cast<qint64>(static_cast<quint64>(m_state.longitudeRaw) +
                            static_cast<quint64>(MapLayout::longitudeToRaw(eastDegrees)));
}

void FlightModel::checkGroundContact(const FlightControls &controls)
{
    const double ground = m_surface.elevationFeet;
    const bool anywhere = m_aircraft.kind == Kind::Helicopter;
    // On the ground the altitude follows the terrain at every step.
    if (m_state.onGround) {
        m_state.setAltitudeFeet(ground);
        const bool blocked = !m_surface.onRunway || m_runwaysBlocked;
        if (controls.crashDetection && !anywhere && blocked &&
            m_state.airspeedKnots > OffRunwayCrashKnots)
            crash();
        return;
    }
    // Just lifted off: still at ground height, but rising.
    const double altitude = m_state.altitudeFeet();
    // The foot of slack lets a climbing aircraft leave ground that rises slightly under it. With
    // ground at 433 feet, 432.5 and rising keeps flying; level or sinking is a touchdown.
    if (altitude > ground || (altitude > ground - 1 && m_state.verticalSpeed > 0))
        return;
    const bool tooHard = -m_state.verticalSpeed > m_aircraft.touchdownLimitFeetPerMinute;
    // The gear needs 4.5 of its 5 seconds of travel to count as down.
    const bool gearUp = m_aircraft.retractableGear && m_state.gearPosition < 0.9;
    // With crash detection off, every contact is a normal landing, whatever the sink rate, gear or
    // surface.
    if (controls.crashDetection && (tooHard || gearUp || (!anywhere && !m_surface.onRunway))) {
        crash();
        return;
    }
    // The airspeed is kept, so the aircraft rolls on from its touchdown speed.
    m_state.onGround = true;
    m_state.setAltitudeFeet(ground);
    m_state.verticalSpeed = 0;
    m_state.pitchDegrees = 0;
    m_state.bankDegrees = 0;
    if (m_autoland.approaching())
        m_autoland.touchedDown();
}

// Leaves the wreck standing on the ground, where step() no longer moves it. The landing counts as
// done, so a switch left on does not start a new one.
void FlightModel::crash()
{
    m_state.crashed = true;
    m_state.onGround = true;
    m_state.setAltitudeFeet(m_surface.elevationFeet);
    m_state.airspeedKnots = 0;
    m_state.verticalSpeed = 0;
    m_state.bankDegrees = 0;
    m_state.pitchDegrees = 0;
    m_autoland.disengage();
    m_landingDone = true;
}
