// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flight model: moves the aircraft through one fixed step from its controls,
// its autopilot, the automatic landing and the ground beneath it.

#include "AircraftTable.h"
#include "Autoland.h"
#include "FlightControls.h"
#include "Scenery.h"

#include <functional>
#include <optional>

class FlightModel
{
public:
    // Magnetic variation in degrees east at a point.
    using Variation = std::function<double(double latitude, double longitude)>;

    FlightModel(const Scenery &scenery, Variation variation);

    void setAircraft(const AircraftType &aircraft);
    const AircraftType &aircraft() const { return m_aircraft; }

    AircraftState &state() { return m_state; }
    const AircraftState &state() const { return m_state; }

    // Moves the aircraft by `seconds`. The automatic landing flies by changing
    // `controls` (throttles, gear, flaps, brakes), which the caller writes back.
    void step(double seconds, FlightControls &controls);

    // After the position was changed from outside: the ground and variation
    // there, and whether the aircraft now sits on the ground.
    void positionChanged();
    // After the magnetic model or the scenery changed.
    void forgetVariation();
    // Stops the aircraft where it is and clears a crash and a landing under way.
    void stopAndReset();
    // Something lies on every runway: see FlightSimulation::setRunwaysBlocked.
    void setRunwaysBlocked(bool blocked) { m_runwaysBlocked = blocked; }
    // Takes speed off, down to a standstill (a reverse-thrust request).
    void reduceSpeed(double knots);

    const Surface &surface() const { return m_surface; }
    double magneticVariation() const { return m_variation; }
    bool overspeed() const { return m_state.airspeedKnots > m_aircraft.neverExceedKnots; }
    bool landing() const { return m_autoland.active(); }

    // Within this height above the ground a standing or slewed aircraft counts
    // as on the ground (the ground word is held in whole metres).
    static constexpr double GroundToleranceFeet = 3;

private:
    void refreshSurroundings();
    void advanceClock(double seconds);
    void updateLanding(double seconds, const FlightControls &controls);
    void flyLanding(FlightControls &controls, std::optional<Autoland::Guidance> &guidance);
    void moveSurfaces(double seconds, FlightControls &controls);
    void rollOnGround(double seconds, const FlightControls &controls, double throttle);
    void flyInAir(double seconds, const FlightControls &controls, double throttle,
                  const std::optional<Autoland::Guidance> &guidance);
    void turnTowards(double seconds, std::optional<double> targetHeading, double manualRate);
    void moveAlongHeading(double seconds);
    void checkGroundContact(const FlightControls &controls);
    void crash();

    struct SpeedRange
    {
        double slowest, fastest;          // level flight at no power and at full power
        double lowestShare, highestShare; // how far climbs and dives move beyond them
    };

    double averageThrottle(const FlightControls &controls) const;
    SpeedRange levelSpeeds() const;
    double speedPower(double throttle) const;
    double ceilingFactor() const;
    double highestClimb() const;
    double wantedVerticalSpeed(const FlightControls &controls, double throttle) const;
    double speedTarget(double throttle, double verticalSpeed) const;
    double throttleFor(double speedKnots, double verticalSpeed) const;
    double powerClimb(double throttle) const;
    double autopilotVerticalSpeed(const FlightControls &controls) const;
    double stallSpeed() const;
    double rotationSpeed() const;

    const Scenery &m_scenery;
    Variation m_variationAt;
    AircraftType m_aircraft;
    AircraftState m_state;
    Autoland m_autoland;
    Surface m_surface;
    double m_variation = 0;
    qint64 m_variationCell = -1;
    bool m_runwaysBlocked = false;
    bool m_landingDone = false; // the switch's landing has been flown (or refused)
    double m_landingRetry = 0;  // seconds until the next look for a runway
};
