// SPDX-License-Identifier: GPL-3.0-or-later
#include "Geodesy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Mean earth radius (6371008.8 m) in feet.
constexpr double EarthRadiusFeet = 6371008.8 / 0.3048;
constexpr double Radian = std::numbers::pi / 180.0;

// fmod keeps the sign of its first argument, so a negative angle comes back negative and needs one
// full turn added: -90 gives 270, while 450 gives 90.
double normalisedDegrees(double degrees)
{
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// The half turn added before the wrap and taken off after it moves the break to the antimeridian:
// 190 becomes 370, wraps to 10 and returns as -170.
double normalisedLongitude(double degrees)
{
    return normalisedDegrees(degrees + 180.0) - 180.0;
}

} // namespace

// Haversine formula, which stays accurate for points as close as two runway ends. The longitude
// difference needs no wrapping across 180 degrees, because its half-angle sine is squared.
double distanceFeet(const GeoPoint &from, const GeoPoint &to)
{
    const double lat1 = from.latitude * Radian;
    const double lat2 = to.latitude * Radian;
    const double halfLat = (lat2 - lat1) / 2;
    const double halfLon = (to.longitude - from.longitude) * Radian / 2;
    const double h = std::sin(halfLat) * std::sin(halfLat) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(halfLon) * std::sin(halfLon);
    // For points on opposite sides of the earth, rounding can lift the root just above 1, where
    // asin would return NaN.
    return 2 * EarthRadiusFeet * std::asin(std::min(1.0, std::sqrt(h)));
}

double trueBearing(const GeoPoint &from, const GeoPoint &to)
{
    const double lat1 = from.latitude * Radian;
    const double lat2 = to.latitude * Radian;
    const double dLon = (to.longitude - from.longitude) * Radian;
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x =
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    // atan2 gives -180 to 180 degrees, so westward courses come out negative until they are
    // wrapped: -90 becomes 270.
    return normalisedDegrees(std::atan2(y, x) / Radian);
}

GeoPoint offsetPoint(const GeoPoint &start, double bearing, double distance)
{
    const double angle = distance / EarthRadiusFeet;
    const double lat1 = start.latitude * Radian;
    const double lon1 = start.longitude * Radian;
    const double course = bearing * Radian;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(angle) +
                                  std::cos(lat1) * std::sin(angle) * std::cos(course));
    const double lon2 = lon1 + std::atan2(std::sin(course) * std::sin(angle) * std::cos(lat1),
                                          std::cos(angle) - std::sin(lat1) * std::sin(lat2));
    // The sum can run past 180 degrees when the path crosses the antimeridian.
    return {lat2 / Radian, normalisedLongitude(lon2 / Radian)};
}

GeoPoint midpoint(const GeoPoint &a, const GeoPoint &b)
{
    return offsetPoint(a, trueBearing(a, b), distanceFeet(a, b) / 2);
}
