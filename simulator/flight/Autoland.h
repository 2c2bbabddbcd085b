// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's automatic landing: a straight-in approach on a three-degree
// path to a runway end ahead, the flare, and braking to a stop on the runway.

#include "AircraftTable.h"
#include "Scenery.h"

class Autoland
{
public:
    // Join: flying to a fix on the extended centre line first, because the
    // aircraft is too high or too far off the line for a straight-in from
    // where it is. Final: on the three-degree path down to the runway.
    enum class Phase
    {
        Idle,
        Join,
        Final,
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
    bool engage(const Scenery &scenery, const AircraftType &aircraft, double latitude,
                double longitude, double altitudeFeet, double trueHeading, double speedKnots);
    void disengage() { m_phase = Phase::Idle; }
    void touchedDown() { m_phase = Phase::Rollout; }

    Phase phase() const { return m_phase; }
    // The runway end the landing took (while it is active).
    const SceneryRunway &runway() const { return m_runway; }
    bool active() const { return m_phase != Phase::Idle; }
    bool approaching() const { return m_phase == Phase::Join || m_phase == Phase::Final; }

    // Steering, descent and speed from where the aircraft is; moves on from
    // Join to Final at the fix.
    Guidance approach(const AircraftType &aircraft, double latitude, double longitude,
                      double altitudeFeet, double speedKnots);
    // True once the aircraft on final has flown past the runway's far end
    // without landing.
    bool overshot(double latitude, double longitude) const;

private:
    // Where the aircraft is as seen along the runway.
    struct Place
    {
        double toThresholdNm; // ahead of the aircraft along the runway's line
        double acrossNm;      // right of the line, looking along the runway
        double heightFeet;    // above the runway
    };
    Place placeOf(double latitude, double longitude, double altitudeFeet) const;
    bool established(const AircraftType &aircraft, const Place &place, double trueHeading,
                     double speedKnots) const;
    Guidance join(const AircraftType &aircraft, const Place &place, double speedKnots);
    Guidance final(const AircraftType &aircraft, const Place &place, double speedKnots) const;

    Phase m_phase = Phase::Idle;
    SceneryRunway m_runway;
    double m_fixNm = 0; // the join fix's distance from the threshold
};
