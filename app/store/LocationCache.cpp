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
    for (const locationrecord &row : *rows) {
        m_rows.push_back({row.locid, cacheAngle(row.longitude, hemisphere::West),
                          cacheAngle(row.latitude, hemisphere::South), row.area, row.Name,
                          row.isairport});
        progress.setProgressValue(static_cast<int>(m_rows.size()));
    }
    return true;
}
