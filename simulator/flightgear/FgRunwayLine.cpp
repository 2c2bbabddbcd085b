// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgRunwayLine.h"

#include "MapLayout.h"
#include "Scenery.h"

#include <cmath>

namespace fg {

namespace {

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
        // Both ends of one pavement can lie within the search, and this test drops the end that
        // faces the other way. A difference of exactly 10 degrees still counts.
        if (std::abs(GeoMath::signedDifference(runway.trueHeading, trueHeading)) >
            RunwayCaptureDegrees)
            continue;
        const GeoMath::Offset offset =
            GeoMath::offsetBetween(runway.latitude, runway.longitude, latitude, longitude);
        const double along = offset.along(runway.trueHeading) * GeoMath::MetresPerNm;
        const double across = std::abs(offset.across(runway.trueHeading) * GeoMath::MetresPerNm);
        // Along is measured from this end's threshold, so a 3000 ft runway takes points from 600 m
        // before it to about 914 m past it, up to 75 m to either side.
        if (along < -RunwayCaptureBeforeMetres ||
            along > runway.lengthFeet * MapLayout::MetresPerFoot || across > RunwayCaptureMetres)
            continue;
        // Where parallel runways both capture the point, the nearer centre line wins; on a tie the
        // first one found stays.
        if (!best || across < bestAcross) {
            best = runway;
            bestAcross = across;
        }
    }
    return best;
}

GeoMath::Point abeamOnCentreLine(const SceneryRunway &runway, double latitude, double longitude)
{
    // The distance along is not clamped: a point 200 m before the threshold and 30 m beside the
    // line stays 200 m before it, and only the sideways part goes.
    const double alongNm =
        GeoMath::offsetBetween(runway.latitude, runway.longitude, latitude, longitude)
            .along(runway.trueHeading);
    return GeoMath::pointAt(runway.latitude, runway.longitude,
                            GeoMath::Offset::onBearing(runway.trueHeading, alongNm));
}

} // namespace fg
