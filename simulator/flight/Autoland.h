// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's automatic landing: a straight-in approach on a three-degree
// path to a runway end ahead, the flare, and braking to a stop on the runway.

#include "AircraftTable.h"
#include "Scenery.h"

class Autoland
{
public:
    enum class Phase
    {
        Idle,
        Approach,
        Rollout
    };

    // How far ahead a runway end may lie for the landing to take it.
    static constexpr double ReachNm = 10;

    struct Guidance
    {
        double trueHeading = 0;
        double verticalSpeed = 0; // feet per minute
        double speedKnots = 0;
        bool gearDown = false;
        bool landingFlaps = false;
        bool throttleIdle = false;
    };

    // Picks the nearest runway end ahead within ReachNm; false when there is none.
    bool engage(const Scenery &scenery, double latitude, double longitude, double trueHeading);
    void disengage() { m_phase = Phase::Idle; }
    void touchedDown() { m_phase = Phase::Rollout; }

    Phase phase() const { return m_phase; }
    bool active() const { return m_phase != Phase::Idle; }
    const SceneryRunway &runway() const { return m_runway; }

    // Steering, descent and speed for the approach from where the aircraft is.
    Guidance approach(const AircraftType &aircraft, double latitude, double longitude,
                      double altitudeFeet, double speedKnots) const;
    // True once the aircraft has flown past the runway's far end without landing.
    bool overshot(double latitude, double longitude) const;

private:
    Phase m_phase = Phase::Idle;
    SceneryRunway m_runway;
};
