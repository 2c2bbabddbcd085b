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
} // namespace

bool Autoland::engage(const Scenery &scenery, double latitude, double longitude, double trueHeading)
{
    const std::optional<int> index =
        scenery.runwayEndAhead(latitude, longitude, trueHeading, ReachNm);
    if (!index)
        return false;
    m_runway = scenery.runways()[size_t(*index)];
    m_phase = Phase::Approach;
    return true;
}

Autoland::Guidance Autoland::approach(const AircraftType &aircraft, double latitude,
                                      double longitude, double altitudeFeet,
                                      double speedKnots) const
{
    const GeoMath::Offset offset =
        GeoMath::offsetBetween(m_runway.latitude, m_runway.longitude, latitude, longitude);
    const double toThresholdNm = -offset.along(m_runway.trueHeading);
    const double acrossFeet = offset.across(m_runway.trueHeading) * GeoMath::FeetPerNm;

    Guidance guidance;
    // Steer onto the extended centre line, more steeply the further off it.
    const double intercept =
        std::clamp(GeoMath::degrees(std::atan2(acrossFeet, InterceptLookaheadFeet)),
                   -MaxInterceptDegrees, MaxInterceptDegrees);
    guidance.trueHeading = GeoMath::normalized(m_runway.trueHeading - intercept);

    const double slope = std::tan(GeoMath::radians(GlidePathDegrees));
    const double height = altitudeFeet - m_runway.elevationFeet;
    const double toAimFeet = toThresholdNm * GeoMath::FeetPerNm + AimPointFeet;
    const double pathHeight = std::max(0.0, toAimFeet * slope);
    const double alongPath = -MapLayout::feetPerMinuteFromKnots(speedKnots) * slope;
    // Below the path the aircraft holds its height until it meets the path.
    double verticalSpeed = std::min(0.0, alongPath + (pathHeight - height) * PathGainPerMinute);
    if (height < FlareHeightFeet)
        verticalSpeed = -std::clamp(height * 4.0, 150.0, 600.0);
    guidance.verticalSpeed = std::max(verticalSpeed, -aircraft.descentFeetPerMinute);

    guidance.speedKnots = aircraft.approachKnots;
    guidance.gearDown = toThresholdNm < GearDownNm;
    guidance.landingFlaps = toThresholdNm < FlapsNm;
    guidance.throttleIdle = height < IdleHeightFeet;
    return guidance;
}

bool Autoland::overshot(double latitude, double longitude) const
{
    const GeoMath::Offset offset =
        GeoMath::offsetBetween(m_runway.latitude, m_runway.longitude, latitude, longitude);
    const double length = m_runway.lengthFeet > 0 ? m_runway.lengthFeet : 3000;
    return offset.along(m_runway.trueHeading) * GeoMath::FeetPerNm > length;
}
