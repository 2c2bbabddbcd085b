// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenery.h"

#include "GeoMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Answers what lies under or ahead of a point: runway or terrain elevation, runways nearby, and
// the nearest runway end in the direction of flight. Airports, landmarks and runways sit in
// vectors, and hashes of one-degree cells hold their indices, so forCellsAround visits only the
// cells near a point. Terrain is interpolated between lattice corners, each blended from
// surrounding landmarks, then flattened around airports. Plateau sizes and corner heights are
// worked out on first use and kept until another landmark or airport is added.
constexpr double DefaultRunwayLengthFeet = 3000;

double lengthOf(const SceneryRunway &runway)
{
    // The search reach and the hit test both take the length from here, so a runway without a
    // usable length is treated alike in both.
    return runway.lengthFeet > 0 ? runway.lengthFeet : DefaultRunwayLengthFeet;
}
} // namespace

qint32 Scenery::cellOf(double latitude, double longitude)
{
    // Latitude 90 is clamped into the last row, and the remainder sends a column of 360, which
    // rounding can produce, back to 0. Latitude 47.5, longitude -122.3 gives row 137, column 57
    // and cell 49377.
    const int row = std::clamp(static_cast<int>(std::floor(latitude)) + 90, 0, 179);
    const int column = static_cast<int>(std::floor(GeoMath::normalized(longitude + 180.0))) % 360;
    return row * 360 + column;
}

void Scenery::addAirport(const SceneryAirport &airport)
{
    // The index is taken before the push, so it is the one the new airport is about to get.
    m_airportCells[cellOf(airport.latitude, airport.longitude)].push_back(int(m_airports.size()));
    m_airports.push_back(airport);
    // Each airport also counts as a landmark for the terrain, and this call drops the cached
    // plateaus and corners.
    addLandmark(airport.latitude, airport.longitude, airport.elevationFeet);
}

void Scenery::addLandmark(double latitude, double longitude, double elevationFeet)
{
    m_landmarkCells[cellOf(latitude, longitude)].push_back(int(m_landmarks.size()));
    m_landmarks.push_back({latitude, longitude, elevationFeet});
    // A new place can change corner heights already worked out, so both caches start again.
    m_plateauNm.clear();
    m_corners.clear();
}

void Scenery::addRunway(const SceneryRunway &runway)
{
    // surfaceAt searches as far as the longest runway, so this must grow with every runway added.
    m_longestRunwayFeet = std::max(m_longestRunwayFeet, lengthOf(runway));
    m_runwayCells[cellOf(runway.latitude, runway.longitude)].push_back(int(m_runways.size()));
    m_runways.push_back(runway);
}

void Scenery::applyVariation(const std::function<double(double, double)> &variation)
{
    // Runways share whole-degree spots, and the variation is costly to work out.
    QHash<qint32, double> byWholeDegree;
    // Only runways already added are given a true heading, so this belongs after loading them. It
    // starts from the magnetic heading, so a repeated call does not add the variation twice.
    for (SceneryRunway &runway : m_runways) {
        // The longitude part stays within 0 to 360, so a factor of 1000 keeps the keys apart: 47,
        // -123 gives 137057.
        const qint32 key = (runway.wholeLatitude + 90) * 1000 + (runway.wholeLongitude + 180);
        auto found = byWholeDegree.constFind(key);
        if (found == byWholeDegree.constEnd())
            found =
                byWholeDegree.insert(key, variation(runway.wholeLatitude, runway.wholeLongitude));
        runway.trueHeading = GeoMath::normalized(runway.magneticHeading + found.value());
    }
}

template <typename Visit>
void Scenery::forCellsAround(double latitude, double longitude, double radiusNm,
                             const QHash<qint32, std::vector<int>> &grid, Visit visit) const
{
    // Only the cells the square around the point reaches into.
    const double latitudeReach = radiusNm / GeoMath::NmPerDegreeLatitude;
    // The floor avoids dividing by zero at the poles, where a small distance spans many degrees of
    // longitude.
    const double cosine = std::max(0.01, std::cos(GeoMath::radians(latitude)));
    const double longitudeReach = std::min(180.0, latitudeReach / cosine);
    const int firstRow = std::max(-90, static_cast<int>(std::floor(latitude - latitudeReach)));
    const int lastRow = std::min(89, static_cast<int>(std::floor(latitude + latitudeReach)));
    const int firstColumn = static_cast<int>(std::floor(longitude - longitudeReach));
    // At most 360 columns are walked, so no cell is visited twice.
    const int lastColumn =
        std::min(firstColumn + 359, static_cast<int>(std::floor(longitude + longitudeReach)));
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // Columns may run past 180 and cellOf wraps them: at latitude 60, longitude 179.5 and
            // 60 nm, columns 177 to 181 are walked, and 181 is the cell at -179. The half degrees
            // aim at the cell's middle, away from its edges. Cells hold items beyond the radius
            // too, so callers that need a true circle must test the distance.
            const auto found = grid.constFind(cellOf(r + 0.5, c + 0.5));
            if (found == grid.constEnd())
                continue;
            for (int index : found.value())
                visit(index);
        }
    }
}

Surface Scenery::surfaceAt(double latitude, double longitude) const
{
    // With no runways loaded the whole ground is reported with the same true flag as a runway.
    if (m_runways.empty())
        return {terrainElevation(latitude, longitude), true};
    std::optional<double> runwayElevation;
    // A runway's position is one of its ends, so the point may be a full length plus the overrun
    // away from it.
    const double reachNm = (m_longestRunwayFeet + RunwayOverrunFeet) / GeoMath::FeetPerNm;
    const double cosine = std::cos(GeoMath::radians(latitude));
    forCellsAround(latitude, longitude, reachNm, m_runwayCells, [&](int index) {
        // The cell walk cannot be stopped early, so the first runway found wins and the rest are
        // skipped here.
        if (runwayElevation)
            return;
        const SceneryRunway &runway = m_runways[size_t(index)];
        // Most runways are far off; a rough look rules them out cheaply.
        const double northNm = std::abs(runway.latitude - latitude) * GeoMath::NmPerDegreeLatitude;
        // remainder folds the difference across the 180 meridian: 179.9 against -179.9 gives 0.2
        // degrees, not 359.8.
        const double eastNm = std::abs(std::remainder(runway.longitude - longitude, 360.0)) *
                              GeoMath::NmPerDegreeLatitude * cosine;
        if (northNm > reachNm || eastNm > reachNm)
            return;
        const GeoMath::Offset offset =
            GeoMath::offsetBetween(runway.latitude, runway.longitude, latitude, longitude);
        // Measured from the runway's start: for a heading of 90 and a point 0.5 nm east, along is
        // 3038 feet and across is 0.
        const double along = offset.along(runway.trueHeading) * GeoMath::FeetPerNm;
        const double across = offset.across(runway.trueHeading) * GeoMath::FeetPerNm;
        const double length = lengthOf(runway);
        if (along >= -RunwayOverrunFeet && along <= length + RunwayOverrunFeet &&
            std::abs(across) <= RunwayHalfWidthFeet)
            runwayElevation = runway.elevationFeet;
    });
    if (runwayElevation)
        return {*runwayElevation, true};
    return {terrainElevation(latitude, longitude), false};
}

// The ground: the lattice, except around an airport, whose plateau holds its
// elevation and whose rim eases into the lattice. Plateaus and rims never
// overlap, so at most one airport shapes a point.
double Scenery::terrainElevation(double latitude, double longitude) const
{
    const double lattice = latticeElevation(latitude, longitude);
    const std::vector<double> &plateauNm = plateaus();
    double ground = lattice;
    // No plateau is larger than AirportPlateauNm and its rim ends at twice its size, so this
    // radius finds every airport that matters.
    forCellsAround(latitude, longitude, 2 * AirportPlateauNm, m_airportCells, [&](int index) {
        const SceneryAirport &airport = m_airports[size_t(index)];
        const double plateau = plateauNm[size_t(index)];
        const double distance =
            GeoMath::distanceNm(latitude, longitude, airport.latitude, airport.longitude);
        // This also catches a plateau of 0, left by two airports on one spot, before the division
        // below.
        if (distance >= 2 * plateau)
            return;
        const double out = std::clamp((distance - plateau) / plateau, 0.0, 1.0);
        // A smooth step, flat at both ends so the slope has no crease. With the airport at 400
        // feet, the lattice at 800 and the distance 1.25 plateaus, out is 0.25, rim 0.15625 and
        // the ground 462.5 feet.
        const double rim = out * out * (3 - 2 * out);
        ground = airport.elevationFeet + (lattice - airport.elevationFeet) * rim;
    });
    return ground;
}

const std::vector<double> &Scenery::plateaus() const
{
    // Equal sizes mean the cache is current, because addLandmark empties it whenever an airport is
    // added.
    if (m_plateauNm.size() == m_airports.size())
        return m_plateauNm;
    m_plateauNm.assign(m_airports.size(), AirportPlateauNm);
    for (size_t i = 0; i < m_airports.size(); ++i) {
        const SceneryAirport &airport = m_airports[i];
        forCellsAround(airport.latitude, airport.longitude, 4 * AirportPlateauNm, m_airportCells,
                       [&](int other) {
                           if (size_t(other) == i)
                               return;
                           const SceneryAirport &near = m_airports[size_t(other)];
                           const double apart = GeoMath::distanceNm(
                               airport.latitude, airport.longitude, near.latitude, near.longitude);
                           // A quarter of the gap lets each rim reach at most halfway: airports 8
                           // nm apart get at most 2 nm of plateau and 4 nm with the rim.
                           // Neighbours beyond four full plateaus could not shrink it, hence the
                           // search radius.
                           m_plateauNm[i] = std::min(m_plateauNm[i], apart / 4);
                       });
    }
    return m_plateauNm;
}

// Bilinear between the four corners of the lattice around the point.
double Scenery::latticeElevation(double latitude, double longitude) const
{
    const double row = (std::clamp(latitude, -90.0, 90.0) + 90.0) / TerrainLatticeDegrees;
    const double column = GeoMath::normalized(longitude + 180.0) / TerrainLatticeDegrees;
    // At latitude 90 the last row is used with up at 1, so r + 1 stays on the lattice. The column
    // needs no such limit since cornerElevation wraps it.
    const int r = std::min(static_cast<int>(std::floor(row)), int(180 / TerrainLatticeDegrees) - 1);
    const int c = static_cast<int>(std::floor(column));
    const double up = row - r;
    const double east = column - c;
    const double south = cornerElevation(r, c) * (1 - east) + cornerElevation(r, c + 1) * east;
    const double north =
        cornerElevation(r + 1, c) * (1 - east) + cornerElevation(r + 1, c + 1) * east;
    return south * (1 - up) + north * up;
}

double Scenery::cornerElevation(int row, int column) const
{
    const int columns = static_cast<int>(std::lround(360 / TerrainLatticeDegrees));
    // The column after the last is the first again, so the ground joins up across the 180
    // meridian.
    column %= columns;
    const qint64 key = qint64(row) * columns + column;
    const auto found = m_corners.constFind(key);
    if (found != m_corners.constEnd())
        return found.value();
    const double elevation =
        placesElevation(row * TerrainLatticeDegrees - 90.0, column * TerrainLatticeDegrees - 180.0);
    m_corners.insert(key, elevation);
    return elevation;
}

// The places around a corner blended by inverse square distance.
double Scenery::placesElevation(double latitude, double longitude) const
{
    // The circle doubles until it holds enough places. The last circle settles for any number
    // above zero, and with none at all the elevation is 0.
    for (double radius = TerrainNearNm; radius <= TerrainReachNm; radius *= 2) {
        int count = 0;
        double weightSum = 0;
        double weighted = 0;
        forCellsAround(latitude, longitude, radius, m_landmarkCells, [&](int index) {
            const Landmark &place = m_landmarks[size_t(index)];
            if (std::abs(place.latitude - latitude) * GeoMath::NmPerDegreeLatitude > radius)
                return;
            const double distance =
                GeoMath::distanceNm(latitude, longitude, place.latitude, place.longitude);
            if (distance > radius)
                return;
            // The added 1 keeps the weight finite at the place itself. A place at 0 nm and 500
            // feet weighs 1, one at 3 nm and 1600 feet weighs 0.1, and the blend is 660 / 1.1 =
            // 600 feet.
            const double weight = 1.0 / (distance * distance + 1.0);
            ++count;
            weightSum += weight;
            weighted += weight * place.elevationFeet;
        });
        if (count >= TerrainFewestPlaces || (count > 0 && radius * 2 > TerrainReachNm))
            return weighted / weightSum;
    }
    return 0;
}

std::vector<int> Scenery::runwaysNear(double latitude, double longitude, double radiusNm) const
{
    std::vector<int> result;
    forCellsAround(latitude, longitude, radiusNm, m_runwayCells, [&](int index) {
        const SceneryRunway &runway = m_runways[size_t(index)];
        if (GeoMath::distanceNm(latitude, longitude, runway.latitude, runway.longitude) <= radiusNm)
            result.push_back(index);
    });
    // Cells are walked by position, so sorting makes the order depend on the runway indices alone.
    std::sort(result.begin(), result.end());
    return result;
}

std::optional<int> Scenery::runwayEndAhead(double latitude, double longitude, double trueHeading,
                                           double maxNm) const
{
    std::optional<int> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (int index : runwaysNear(latitude, longitude, maxNm)) {
        const SceneryRunway &runway = m_runways[size_t(index)];
        const GeoMath::Offset offset =
            GeoMath::offsetBetween(latitude, longitude, runway.latitude, runway.longitude);
        const double distance = offset.distance();
        // Both the runway's start and its direction must lie within 90 degrees of the heading.
        // Flying 10, a start bearing 350 is 20 degrees off and passes, but a runway heading of 200
        // is 170 off and is dropped.
        if (std::abs(GeoMath::signedDifference(offset.bearing(), trueHeading)) >= 90.0)
            continue;
        if (std::abs(GeoMath::signedDifference(runway.trueHeading, trueHeading)) >= 90.0)
            continue;
        // The strict comparison gives a tie to the lower index, as the indices arrive sorted.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}
