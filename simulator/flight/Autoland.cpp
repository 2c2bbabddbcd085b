// SPDX-License-Identifier: GPL-3.0-or-later
#include "Autoland.h"

#include "GeoMath.h"
#include "MapLayout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double GlidePathDegrees = 3.0;
constexpr double AimPointFeet = 1000; // past the threshold
constexpr double InterceptLookaheadFeet = 6000;
constexpr double MaxInterceptDegrees = 45;
constexpr double PathGainPerMinute = 12; // feet per minute per foot off the path
constexpr double FlareHeightFeet = 50;
constexpr double IdleHeightFeet = 30;
constexpr double GearDownNm = 6;
constexpr double FlapsNm = 5;
constexpr double ShortestFinalNm = 4;
constexpr double FixReachedNm = 0.5;
constexpr double JoiningSpeedFactor = 1.3; // of the approach speed
// A straight-in needs at least this much room, this little angle to the line,
// and descent in hand (a share of the aircraft's steepest) to make the path.
constexpr double ShortestStraightInNm = 1.5;
constexpr double WidestStraightInDegrees = 60;
constexpr double DescentShareInHand = 0.8;

double pathSlope()
{
    return std::tan(GeoMath::radians(GlidePathDegrees));
}

double pathHeightAt(double toThresholdNm)
{
    return std::max(0.0, (toThresholdNm * GeoMath::FeetPerNm + AimPointFeet) * pathSlope());
}

// The descent that keeps an aircraft at this speed on the path.
double alongPathFeetPerMinute(double speedKnots)
{
    return MapLayout::feetPerMinuteFromKnots(speedKnots) * pathSlope();
}
} // namespace

bool Autoland::engage(const Scenery &scenery, const AircraftType &aircraft, double latitude,
                      double longitude, double altitudeFeet, double trueHeading, double speedKnots)
{
    const std::optional<int> index =
        scenery.runwayEndAhead(latitude, longitude, trueHeading, ReachNm);
    if (!index)
        return false;
    m_runway = scenery.runways()[size_t(*index)];
    const Place place = placeOf(latitude, longitude, altitudeFeet);
    if (established(aircraft, place, trueHeading, speedKnots)) {
        m_phase = Phase::Final;
    } else {
        // The fix lies where the path passes the aircraft's present height, so
        // that little height is left to lose on the way to it.
        const double slopePerNm = GeoMath::FeetPerNm * pathSlope();
        m_fixNm = std::clamp(place.heightFeet / slopePerNm, ShortestFinalNm, ReachNm);
        m_phase = Phase::Join;
    }
    return true;
}

Autoland::Place Autoland::placeOf(double latitude, double longitude, double altitudeFeet) const
{
    const GeoMath::Offset offset =
        GeoMath::offsetBetween(m_runway.latitude, m_runway.longitude, latitude, longitude);
    return {-offset.along(m_runway.trueHeading), offset.across(m_runway.trueHeading),
            altitudeFeet - m_runway.elevationFeet};
}

bool Autoland::established(const AircraftType &aircraft, const Place &place, double trueHeading,
                           double speedKnots) const
{
    if (place.toThresholdNm < ShortestStraightInNm)
        return false;
    if (std::abs(GeoMath::signedDifference(trueHeading, m_runway.trueHeading)) >=
        WidestStraightInDegrees)
        return false;
    if (std::abs(place.acrossNm) > place.toThresholdNm * 0.6)
        return false;
    const double speed = std::max(speedKnots, aircraft.approachKnots);
    const double minutes = place.toThresholdNm / (speed / 60);
    const double inHand = std::max(0.0, aircraft.descentFeetPerMinute * DescentShareInHand -
                                            alongPathFeetPerMinute(speed));
    return place.heightFeet <= pathHeightAt(place.toThresholdNm) + inHand * minutes;
}

Autoland::Guidance Autoland::approach(const AircraftType &aircraft, double latitude,
                                      double longitude, double altitudeFeet, double speedKnots)
{
    const Place place = placeOf(latitude, longitude, altitudeFeet);
    if (m_phase == Phase::Join)
        return join(aircraft, place, speedKnots);
    return final(aircraft, place, speedKnots);
}

Autoland::Guidance Autoland::join(const AircraftType &aircraft, const Place &place,
                                  double speedKnots)
{
    // The fix, from the aircraft: forward along the runway's line, and across.
    const double forward = place.toThresholdNm - m_fixNm;
    const double sideways = -place.acrossNm;
    if (std::hypot(forward, sideways) < FixReachedNm) {
        m_phase = Phase::Final;
        return final(aircraft, place, speedKnots);
    }
    Guidance guidance;
    guidance.trueHeading =
        GeoMath::normalized(m_runway.trueHeading + GeoMath::degrees(std::atan2(sideways, forward)));
    const double error = pathHeightAt(m_fixNm) - place.heightFeet;
    guidance.verticalSpeed = std::clamp(error * PathGainPerMinute, -aircraft.descentFeetPerMinute,
                                        aircraft.autopilotRateFeetPerMinute);
    guidance.speedKnots = aircraft.approachKnots * JoiningSpeedFactor;
    return guidance;
}

Autoland::Guidance Autoland::final(const AircraftType &aircraft, const Place &place,
                                   double speedKnots) const
{
    Guidance guidance;
    // Steer onto the extended centre line, more steeply the further off it.
    const double intercept = std::clamp(
        GeoMath::degrees(std::atan2(place.acrossNm * GeoMath::FeetPerNm, InterceptLookaheadFeet)),
        -MaxInterceptDegrees, MaxInterceptDegrees);
    guidance.trueHeading = GeoMath::normalized(m_runway.trueHeading - intercept);

    const double height = place.heightFeet;
    // Below the path the aircraft holds its height until it meets the path.
    double verticalSpeed =
        std::min(0.0, -alongPathFeetPerMinute(speedKnots) +
                          (pathHeightAt(place.toThresholdNm) - height) * PathGainPerMinute);
    if (height < FlareHeightFeet)
        verticalSpeed = -std::clamp(height * 4.0, 150.0, 600.0);
    guidance.verticalSpeed = std::max(verticalSpeed, -aircraft.descentFeetPerMinute);

    guidance.speedKnots = aircraft.approachKnots;
    guidance.gearDown = place.toThresholdNm < GearDownNm;
    guidance.landingFlaps = place.toThresholdNm < FlapsNm;
    guidance.throttleIdle = height < IdleHeightFeet;
    return guidance;
}

bool Autoland::overshot(double latitude, double longitude) const
{
    if (m_phase != Phase::Final)
        return false;
    const GeoMath::Offset offset =
        GeoMath::offsetBetween(m_runway.latitude, m_runway.longitude, latitude, longitude);
    const double length = m_runway.lengthFeet > 0 ? m_runway.lengthFeet : 3000;
    return offset.along(m_runway.trueHeading) * GeoMath::FeetPerNm > length;
}
