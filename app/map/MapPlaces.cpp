// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapPlaces.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

// Holds the map's places and picks the ones a frame shows at a given scale. setPlaces ranks them
// once, thinnedAt walks that ranking and keeps one selection per zoom level, and toDraw adds the
// pinned places to it. Selections are indices into the list last given to setPlaces, so a new list
// makes earlier ones meaningless.
MapPlace makeMapPlace(int locid, const GeoPoint &position, bool isairport, int runways,
                      const QString &area, const QString &name)
{
    return {locid, position, mapprojection::toWorld(position), isairport, runways, area, name};
}

QString shortName(const QString &name)
{
    // For "[North] Field" the bracket is found at 6 and the text from 8 on, "Field", is kept.
    const qsizetype close = name.indexOf(QStringLiteral("] "));
    return name.startsWith(QLatin1Char('[')) && close > 0 ? name.mid(close + 2) : name;
}

void MapPlaces::setPlaces(std::vector<MapPlace> places)
{
    m_places = std::move(places);
    // The cached selections index the old list, so they have to go with it.
    m_thinned.clear();
    m_byLocid.clear();
    for (size_t i = 0; i < m_places.size(); ++i)
        m_byLocid[m_places[i].locid] = static_cast<int>(i);
    m_byImportance.resize(m_places.size());
    std::iota(m_byImportance.begin(), m_byImportance.end(), 0);
    std::sort(m_byImportance.begin(), m_byImportance.end(), [this](int a, int b) {
        const MapPlace &pa = m_places[static_cast<size_t>(a)];
        const MapPlace &pb = m_places[static_cast<size_t>(b)];
        if (pa.isairport != pb.isairport)
            return pa.isairport;
        if (pa.runways != pb.runways)
            return pa.runways > pb.runways;
        // The id settles ties, so with distinct ids the ranking is the same on each run although
        // std::sort is not stable.
        return pa.locid < pb.locid;
    });
}

int MapPlaces::indexOf(int locid) const
{
    const auto found = m_byLocid.find(locid);
    return found == m_byLocid.end() ? -1 : found->second;
}

const std::vector<int> &MapPlaces::thinnedAt(double scale) const
{
    // One selection per doubling of the scale, made at the level's widest view.
    const int level =
        std::max(0, static_cast<int>(std::floor(std::log2(scale / MapView::MinScale))));
    auto found = m_thinned.find(level);
    if (found != m_thinned.end())
        return found->second;
    // At scale 1000 the level is 1 and the cell is 26 / 512 of the world, about 51 pixels on
    // screen; at scale 512 it is exactly 26.
    const double cell = CellPixels / (MapView::MinScale * std::pow(2.0, level));
    const auto cells = static_cast<qint64>(std::ceil(1 / cell));
    std::unordered_set<qint64> taken;
    std::vector<int> chosen;
    for (int index : m_byImportance) {
        const QPointF &at = m_places[static_cast<size_t>(index)].world;
        // The row stride exceeds the highest column for x in 0 to 1, so two squares cannot share a
        // number.
        const qint64 square = static_cast<qint64>(std::floor(at.y() / cell)) * (cells + 1) +
                              static_cast<qint64>(std::floor(at.x() / cell));
        if (taken.insert(square).second)
            chosen.push_back(index);
    }
    return m_thinned.emplace(level, std::move(chosen)).first->second;
}

std::vector<int> MapPlaces::toDraw(double scale, const std::vector<int> &pinned) const
{
    std::vector<int> drawn = thinnedAt(scale);
    const std::unordered_set<int> pinnedSet(pinned.begin(), pinned.end());
    std::erase_if(drawn, [&](int index) { return pinnedSet.contains(index); });
    std::unordered_set<int> added;
    // Drops the -1 of an unknown id and draws a place pinned twice only once.
    for (int index : pinned)
        if (index >= 0 && added.insert(index).second)
            drawn.push_back(index);
    return drawn;
}
