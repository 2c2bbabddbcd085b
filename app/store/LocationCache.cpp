// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocationCache.h"

#include "LocationStore.h"

#include <algorithm>

namespace {

// The cache angle: degrees over 57.3 (negating before or after dividing gives the
// same double).
double cacheAngle(const MinuteCoordinate &c, const QString &negativeLetter)
{
    return c.signedDegrees(negativeLetter) / DegreesPerRadian573;
}

} // namespace

const CachedLocation *LocationCache::locrow(int locid) const
{
    const auto found =
        std::lower_bound(m_rows.begin(), m_rows.end(), locid,
                         [](const CachedLocation &row, int id) { return row.locid < id; });
    return found != m_rows.end() && found->locid == locid ? &*found : nullptr;
}

bool LocationCache::loaddata(LocationStore &store, ProgressDisplay &progress, QString *error)
{
    m_rows.clear();
    const auto fail = [&store, error] {
        if (error)
            *error = store.lastError();
        return false;
    };
    // Reading the store is the long part, so the bar follows the rows read.
    const std::optional<int> count = store.activeLocationCount();
    if (!count)
        return fail();
    progress.setProgressValue(0);
    progress.setProgressRange(*count + 1);
    progress.showProgress();
    const auto rows =
        store.allActiveLocations([&progress](int read) { progress.setProgressValue(read); });
    if (!rows)
        return fail();

    m_rows.reserve(rows->size());
    for (const locationrecord &row : *rows)
        m_rows.push_back({row.locid, cacheAngle(row.longitude, hemisphere::West),
                          cacheAngle(row.latitude, hemisphere::South), row.area, row.Name,
                          row.isairport});
    return true;
}
