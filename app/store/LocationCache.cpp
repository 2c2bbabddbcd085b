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

const CachedLocation *LocationCache::byId(int locid) const
{
    if (locid < 1 || locid >= static_cast<int>(m_locrow.size()) || m_locrow[locid] == 0)
        return nullptr;
    return &m_rows[static_cast<size_t>(m_locrow[locid] - 1)];
}

bool LocationCache::loaddata(LocationStore &store, int highestLocId, ProgressDisplay &progress,
                             QString *error)
{
    m_rows.clear();
    m_locrow.clear();
    const auto rows = store.allActiveLocations();
    if (!rows) {
        if (error)
            *error = store.lastError();
        return false;
    }
    const int count = static_cast<int>(rows->size());
    progress.setProgressValue(0);
    progress.setProgressRange(count + 1);
    progress.showProgress();

    m_rows.reserve(rows->size());
    m_locrow.assign(static_cast<size_t>(std::max(highestLocId, 0)) + 1, 0);
    for (const locationrecord &row : *rows) {
        // A store edited elsewhere may hold ids above Highestlocid: grow rather than drop.
        if (row.locid >= static_cast<int>(m_locrow.size()))
            m_locrow.resize(static_cast<size_t>(row.locid) + 1, 0);
        m_rows.push_back({row.locid, cacheAngle(row.longitude, hemisphere::West),
                          cacheAngle(row.latitude, hemisphere::South), row.area, row.Name,
                          row.isairport});
        if (row.locid > 0)
            m_locrow[static_cast<size_t>(row.locid)] = static_cast<int>(m_rows.size());
        progress.setProgressValue(static_cast<int>(m_rows.size()));
    }
    return true;
}
