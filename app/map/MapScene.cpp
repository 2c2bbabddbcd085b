// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapScene.h"

#include "GreatCircle.h"

// Supplies the places a frame must keep and the route line; an id that MapPlaces does not know
// stays in the list as -1, which toDraw skips.
std::vector<int> MapScene::pinned() const
{
    std::vector<int> indices = searchResults;
    for (const auto &end : {departure, destination})
        if (end && end->locid > 0 && places)
            indices.push_back(places->indexOf(end->locid));
    return indices;
}

void MapScene::setRoute(const std::optional<MapRouteEnd> &from,
                        const std::optional<MapRouteEnd> &to)
{
    departure = from;
    destination = to;
    // With either end missing the line stays empty.
    route.clear();
    if (from && to)
        route = greatcircle::worldLine(from->position, to->position);
}
