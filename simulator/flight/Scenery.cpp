// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scenery.h"

#include "GeoMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double DefaultRunwayLengthFeet = 3000;
} // namespace

void Scenery::clear()
{
    m_airports.clear();
    m_runways.clear();
    m_airportCells.clear();
    m_runwayCells.clear();
}

qint32 Scenery::cellOf(double latitude, double longitude)
{
    const int row = std::clamp(static_cast<int>(std::floor(latitude)) + 90, 0, 179);
    const int column = static_cast<int>(std::floor(GeoMath::normalized(longitude + 180.0))) % 360;
    return row * 360 + column;
}

void Scenery::addAirport(const SceneryAirport &airport)
{
    m_airportCells[cellOf(airport.latitude, airport.longitude)].push_back(int(m_airports.size()));
    m_airports.push_back(airport);
}

void Scenery::addRunway(const SceneryRunway &runway)
{
    m_runwayCells[cellOf(runway.latitude, runway.longitude)].push_back(int(m_runways.size()));
    m_runways.push_back(runway);
}

void Scenery::applyVariation(const std::function<double(double, double)> &variation)
{
    // Runways share whole-degree spots, and the variation is costly to work out.
    QHash<qint32, double> byWholeDegree;
    for (SceneryRunway &runway : m_runways) {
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
    const int latitudeSpan = static_cast<int>(radiusNm / GeoMath::NmPerDegreeLatitude) + 1;
    const double cosine = std::max(0.01, std::cos(GeoMath::radians(latitude)));
    const int longitudeSpan =
        std::min(180, static_cast<int>(radiusNm / (GeoMath::NmPerDegreeLatitude * cosine)) + 1);
    const int row = static_cast<int>(std::floor(latitude));
    const int column = static_cast<int>(std::floor(longitude));
    for (int r = row - latitudeSpan; r <= row + latitudeSpan; ++r) {
        if (r < -90 || r > 89)
            continue;
        const int first = column - longitudeSpan;
        for (int c = first; c <= column + longitudeSpan && c < first + 360; ++c) {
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
    if (m_runways.empty())
        return {terrainElevation(latitude, longitude), true};
    std::optional<double> runwayElevation;
    forCellsAround(latitude, longitude, 1.0, m_runwayCells, [&](int index) {
        if (runwayElevation)
            return;
        const SceneryRunway &runway = m_runways[size_t(index)];
        const GeoMath::Offset offset =
            GeoMath::offsetBetween(runway.latitude, runway.longitude, latitude, longitude);
        const double along = offset.along(runway.trueHeading) * GeoMath::FeetPerNm;
        const double across = offset.across(runway.trueHeading) * GeoMath::FeetPerNm;
        const double length = runway.lengthFeet > 0 ? runway.lengthFeet : DefaultRunwayLengthFeet;
        if (along >= -RunwayOverrunFeet && along <= length + RunwayOverrunFeet &&
            std::abs(across) <= RunwayHalfWidthFeet)
            runwayElevation = runway.elevationFeet;
    });
    if (runwayElevation)
        return {*runwayElevation, true};
    return {terrainElevation(latitude, longitude), false};
}

// The ground between airports: each airport's elevation covers its plateau, and
// further out the airports within reach are blended by inverse square distance
// from their plateaus, so the ground is continuous near airports.
double Scenery::terrainElevation(double latitude, double longitude) const
{
    double weightSum = 0;
    double weightedElevation = 0;
    double nearest = std::numeric_limits<double>::max();
    double nearestElevation = 0;
    forCellsAround(latitude, longitude, TerrainReachNm, m_airportCells, [&](int index) {
        const SceneryAirport &airport = m_airports[size_t(index)];
        const double distance =
            GeoMath::distanceNm(latitude, longitude, airport.latitude, airport.longitude);
        if (distance > TerrainReachNm)
            return;
        if (distance < nearest) {
            nearest = distance;
            nearestElevation = airport.elevationFeet;
        }
        const double fromPlateau = std::max(distance - AirportPlateauNm, 1e-6);
        const double weight = 1.0 / (fromPlateau * fromPlateau);
        weightSum += weight;
        weightedElevation += weight * airport.elevationFeet;
    });
    if (weightSum == 0)
        return 0;
    if (nearest <= AirportPlateauNm)
        return nearestElevation;
    return weightedElevation / weightSum;
}

std::vector<int> Scenery::runwaysNear(double latitude, double longitude, double radiusNm) const
{
    std::vector<int> result;
    forCellsAround(latitude, longitude, radiusNm, m_runwayCells, [&](int index) {
        const SceneryRunway &runway = m_runways[size_t(index)];
        if (GeoMath::distanceNm(latitude, longitude, runway.latitude, runway.longitude) <= radiusNm)
            result.push_back(index);
    });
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
        if (std::abs(GeoMath::signedDifference(offset.bearing(), trueHeading)) >= 90.0)
            continue;
        if (std::abs(GeoMath::signedDifference(runway.trueHeading, trueHeading)) >= 90.0)
            continue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}
