// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgRunwayLine.h"

#include "GeoMath.h"
#include "Scenery.h"

#include <cmath>

namespace fg {

namespace {

constexpr double MetresPerNm = 1852;
constexpr double MetresPerFoot = 0.3048;
// Runway ends this far from the point are looked at: beyond the longest runway.
constexpr double SearchNm = 3;

} // namespace

std::optional<SceneryRunway> runwayUnder(const Scenery &runways, double latitude, double longitude,
                                         double trueHeading)
{
    std::optional<SceneryRunway> best;
    double bestAcross = 0;
    for (const int index : runways.runwaysNear(latitude, longitude, SearchNm)) {
        const SceneryRunway &runway = runways.runways()[size_t(index)];
        if (std::abs(GeoMath::signedDifference(runway.trueHeading, trueHeading)) >
            RunwayCaptureDegrees)
            continue;
        const GeoMath::Offset offset =
            GeoMath::offsetBetween(runway.latitude, runway.longitude, latitude, longitude);
        const double along = offset.along(runway.trueHeading) * MetresPerNm;
        const double across = std::abs(offset.across(runway.trueHeading) * MetresPerNm);
        if (along < -RunwayCaptureBeforeMetres || along > runway.lengthFeet * MetresPerFoot ||
            across > RunwayCaptureMetres)
            continue;
        if (!best || across < bestAcross) {
            best = runway;
            bestAcross = across;
        }
    }
    return best;
}

GroundPoint abeamOnCentreLine(const SceneryRunway &runway, double latitude, double longitude)
{
    const double alongNm =
        GeoMath::offsetBetween(runway.latitude, runway.longitude, latitude, longitude)
            .along(runway.trueHeading);
    const double heading = GeoMath::radians(runway.trueHeading);
    const double north = alongNm * std::cos(heading);
    const double east = alongNm * std::sin(heading);
    return {runway.latitude + north / GeoMath::NmPerDegreeLatitude,
            runway.longitude +
                east / GeoMath::NmPerDegreeLatitude / std::cos(GeoMath::radians(runway.latitude))};
}

} // namespace fg
