// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places of the store as the map shows them, and their thinning by zoom:
// at any scale at most one place to a small square of the screen, the more
// important first, so the map never turns into a blot.

#include "MapProjection.h"

#include <QString>

#include <map>
#include <unordered_map>
#include <vector>

struct MapPlace
{
    int locid = 0;
    GeoPoint position;
    QPointF world;
    bool isairport = false;
    int runways = 0; // how many runway rows the store holds for it
    QString area;
    QString Name;
};

// A place at a position, its world coordinates worked out.
MapPlace makeMapPlace(int locid, const GeoPoint &position, bool isairport, int runways,
                      const QString &area, const QString &name);

// The text a label shows: the name without its "[Sub Area] " part.
QString shortName(const QString &name);

class MapPlaces
{
public:
    // The side of the square that holds at most one place, in pixels.
    static constexpr double CellPixels = 26;

    void setPlaces(std::vector<MapPlace> places);
    const std::vector<MapPlace> &places() const { return m_places; }
    // The index of the place with this id, or -1.
    int indexOf(int locid) const;

    // The places that take part at this scale (indices, most important first):
    // airports before other places, more runways first, then the lower id, each
    // taken only when no place before it lies in the same square.
    const std::vector<int> &thinnedAt(double scale) const;

    // What a frame draws: the thinned places and then every pinned place that
    // thinning left out (the route's ends and the search results shown), so the
    // pinned come last and are drawn on top.
    std::vector<int> toDraw(double scale, const std::vector<int> &pinned) const;

private:
    std::vector<MapPlace> m_places;
    std::vector<int> m_byImportance;
    std::unordered_map<int, int> m_byLocid;
    mutable std::map<int, std::vector<int>> m_thinned; // by zoom level
};
