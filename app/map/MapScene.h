// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything one frame of the map shows, gathered by the window from its sources.

#include "FlightTrack.h"
#include "MapPlaces.h"
#include "MapSources.h"
#include "WorldOutlines.h"

#include <optional>
#include <vector>

struct MapScene
{
    const WorldOutlines *outlines = nullptr;
    const MapPlaces *places = nullptr;
    const FlightTrack *track = nullptr;

    std::optional<MapRouteEnd> departure;
    std::optional<MapRouteEnd> destination;
    // The great circle between the ends, as greatcircle::worldLine gives it.
    std::vector<std::vector<QPointF>> route;
    QString heading;
    QString distance;
    std::vector<int> searchResults; // place indices

    bool connected = false;
    std::optional<AircraftFix> aircraft;
    std::optional<GeoPoint> tower;

    // The place indices that thinning must never leave out.
    std::vector<int> pinned() const;
    // Sets both ends and works out the route between them.
    void setRoute(const std::optional<MapRouteEnd> &from, const std::optional<MapRouteEnd> &to);
};
