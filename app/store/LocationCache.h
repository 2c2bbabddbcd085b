// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory table of every active location, built once at start so that the
// nearest-place searches scan memory rather than the store.

#include <QString>

#include <vector>

class LocationStore;

struct CachedLocation
{
    int locid = 0;
    double longitude = 0.0; // degrees / 57.3, east positive
    double latitude = 0.0;  // degrees / 57.3, north positive
    QString area;
    QString Name;
    bool isairport = false;
};

// What loaddata reports its progress to (the progress dialog on screen).
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    virtual void setProgressRange(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void showProgress() = 0;
};

class LocationCache
{
public:
    const std::vector<CachedLocation> &locationcache() const { return m_rows; }
    int activecount() const { return static_cast<int>(m_rows.size()); }

    // The index from id to cached row: the row of an active location, or nullptr
    // for an id with none. A search over the rows (kept in ascending id), not an
    // array as long as the highest id.
    const CachedLocation *locrow(int locid) const;

    // Rebuilds the cache from every active row of the store in ascending id.
    // The id index is as large as the rows, however high or sparse the ids are,
    // so a damaged Highestlocid or locid cannot make it reserve gigabytes.
    // Returns false with the store's reason when the lookup fails; the cache is
    // then empty.
    bool loaddata(LocationStore &store, ProgressDisplay &progress, QString *error);

private:
    std::vector<CachedLocation> m_rows; // ascending locid, so locrow can halve its way in
};
