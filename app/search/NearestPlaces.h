// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The distance scans of the location searches, over the cache of active
// locations in memory: the nearest twenty-five candidates to a reference point,
// and the one place nearest to the aircraft.

#include "seams/WhereKind.h"
#include "store/LocationCache.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

inline constexpr int NearestCount = 25;
inline constexpr float EmptyDistance = 999999.0F;

// One of the twenty-five places kept: a cache row (numbered from 1; 0 for an
// empty slot) and its distance in nautical miles.
struct NearestSlot
{
    int row = 0;
    float distance = EmptyDistance;
};
using NearestSlots = std::array<NearestSlot, NearestCount>;

// Nautical miles along the great circle between two points given as angles
// (degrees over 57.3), in double precision.
double distanceNm(double latitude, double longitude, double latitude0, double longitude0);

// Keeps the 25 candidates nearest to (longitude0, latitude0), candidates taken
// in the order given. A nearer candidate takes the slot of the farthest kept;
// of equally distant places the lower id stays, in whatever order they come.
// Ids without a cache row are skipped.
NearestSlots findNearestSlots(const LocationCache &cache, const std::vector<int> &candidateids,
                              double longitude0, double latitude0);

// The filled slots nearest first; of equal distances the lower slot first.
std::vector<NearestSlot> nearestInOrder(NearestSlots kept);

// A distance as the nearest list shows it: one optional decimal, no leading
// zero, the point always shown, then "NM" ("12.NM", ".5NM").
QString nearestDistanceText(float distance);

// The first length characters of text and "....", or text itself when it is no longer.
QString cutText(const QString &text, qsizetype length);

struct WherePlace
{
    const CachedLocation *place = nullptr;
    double distance = 0.0;
};

// The place of the kind nearest to the aircraft (angles as in the cache); of
// equally distant places the lower id. nullopt when no place is of that kind.
std::optional<WherePlace> nearestPlace(const LocationCache &cache, double longitude0,
                                       double latitude0, WhereKind kind);

// "You are 12NM from" beyond 3 NM, else "You are in the vicinity of".
QString whereDistanceText(double distance);
