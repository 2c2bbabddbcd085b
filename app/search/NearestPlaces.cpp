// SPDX-License-Identifier: GPL-3.0-or-later
#include "NearestPlaces.h"

#include "nav/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

const double NmPerRadian = 3438.0;
const double VicinityNm = 3.0;
// A cosine this far below the farthest kept is farther by well over any rounding.
const double FarMargin = 1e-9;

double distanceFromCosine(double x)
{
    x = std::clamp(x, -1.0, 1.0);
    return (x == 1.0 ? 0.0 : std::acos(x)) * NmPerRadian;
}

} // namespace

double distanceNm(double latitude, double longitude, double latitude0, double longitude0)
{
    return distanceFromCosine(std::sin(latitude) * std::sin(latitude0) +
                              std::cos(latitude) * std::cos(latitude0) *
                                  std::cos(longitude - longitude0));
}

NearestSlots findNearestSlots(const LocationCache &cache, const std::vector<int> &candidateids,
                              double longitude0, double latitude0)
{
    NearestSlots nearestslots{};
    // Distances are kept in single precision and compared so, which makes two
    // equally distant places equal here.
    float threshold = EmptyDistance;
    size_t replace = 0;
    const std::vector<CachedLocation> &rows = cache.locationcache();
    const auto idIn = [&rows, &nearestslots](size_t s) {
        return rows[static_cast<size_t>(nearestslots[s].row - 1)].locid;
    };
    const double sin0 = std::sin(latitude0);
    const double cos0 = std::cos(latitude0);
    for (const int id : candidateids) {
        const CachedLocation *row = cache.locrow(id);
        if (!row)
            continue;
        const double x = std::sin(row->latitude) * sin0 +
                         std::cos(row->latitude) * cos0 * std::cos(row->longitude - longitude0);
        // Plainly farther than the farthest kept: no need for the exact distance.
        if (threshold < EmptyDistance && x < std::cos(threshold / NmPerRadian) - FarMargin)
            continue;
        const float d = static_cast<float>(distanceFromCosine(x));
        // Of two equally distant places the lower id is kept, whichever came first.
        // (An empty slot's distance is beyond any place's, so a tie is with a place.)
        if (!(d < threshold || (d == threshold && row->locid < idIn(replace))))
            continue;
        nearestslots[replace] = {static_cast<int>(row - rows.data() + 1), d};
        // The next to go is the farthest kept; of equals, the one with the highest id.
        threshold = -1;
        for (size_t s = 0; s < nearestslots.size(); ++s) {
            const float held = nearestslots[s].distance;
            if (held > threshold ||
                (held == threshold && held < EmptyDistance && idIn(s) > idIn(replace))) {
                threshold = held;
                replace = s;
            }
        }
    }
    return nearestslots;
}

std::vector<NearestSlot> nearestInOrder(NearestSlots kept)
{
    std::vector<NearestSlot> ordered;
    for (int r = 0; r < NearestCount; ++r) {
        NearestSlot *best = nullptr;
        for (NearestSlot &slot : kept) {
            if (slot.distance < EmptyDistance && (!best || slot.distance < best->distance))
                best = &slot;
        }
        if (!best)
            break;
        ordered.push_back(*best);
        best->distance = EmptyDistance;
    }
    return ordered;
}

QString nearestDistanceText(float distance)
{
    return formatPattern(distance, 1, true) + QStringLiteral("NM");
}

QString cutText(const QString &text, qsizetype length)
{
    return text.size() > length ? text.left(length) + QStringLiteral("....") : text;
}

std::optional<WherePlace> nearestPlace(const LocationCache &cache, double longitude0,
                                       double latitude0, WhereKind kind)
{
    std::optional<WherePlace> best;
    double bestDistance = EmptyDistance;
    double bestCosine = -2.0;
    const double sin0 = std::sin(latitude0);
    const double cos0 = std::cos(latitude0);
    for (const CachedLocation &row : cache.locationcache()) {
        if ((kind == WhereKind::Airports && !row.isairport) ||
            (kind == WhereKind::NonAirports && row.isairport))
            continue;
        const double x = std::sin(row.latitude) * sin0 +
                         std::cos(row.latitude) * cos0 * std::cos(longitude0 - row.longitude);
        if (x < bestCosine - FarMargin)
            continue;
        const double d = distanceFromCosine(x);
        if (d < bestDistance) {
            bestDistance = d;
            bestCosine = x;
            best = WherePlace{&row, d};
        }
    }
    return best;
}

QString whereDistanceText(double distance)
{
    if (distance > VicinityNm)
        return QStringLiteral("You are ") + formatPattern(distance, 0, false) +
               QStringLiteral("NM from");
    return QStringLiteral("You are in the vicinity of");
}
