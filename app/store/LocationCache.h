// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory table of every active location, built once at start so that the
// nearest-place searches scan memory rather than the store, together with what
// the criteria search asks of each place and of its runways.

#include "LocationStore.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

class QSqlDatabase;
class SqliteStatement;
struct sqlite3_value;

struct CachedLocation
{
    int locid = 0;
    double longitude = 0.0; // degrees / 57.3, east positive
    double latitude = 0.0;  // degrees / 57.3, north positive
    QString area;
    QString Name;
    bool isairport = false;

    // The store's fields as the criteria search's conditions compare them.
    bool airportField = false;    // isairport <> 0
    bool nonAirportField = false; // isairport = 0
    bool fuelField = false;       // hasfuel <> 0
    QString controltower;         // null when the field is empty
    // Its usable runway rows: LocationCache::runwaysOf.
    int firstRunway = 0;
    int runwayCount = 0;
};

// A usable runway row of a cached location, as the criteria search reads it.
struct CachedRunway
{
    QString runwayils;   // null when the field is empty
    int runwaytype = -1; // index into LocationCache::runwayTypes(); -1 when empty
};

// The damaged rows of one table: how many, and how many name each location id,
// so that a place read again can take its old rows out of the count.
struct DamagedTally
{
    int count = 0;
    std::unordered_map<int, int> byLocation;

    // Counts a damaged row naming locid (a field's value as stored).
    void add(sqlite3_value *locid);
    // Takes the rows naming locid out of the count.
    void forget(int locid);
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

// A load nobody watches: benchmarks and tests that only want the cache.
class NoProgress : public ProgressDisplay
{
public:
    void setProgressRange(int) override {}
    void setProgressValue(int) override {}
    void showProgress() override {}
};

// The places the maintenance screen saved or deleted since the cache was built,
// by id: every row it writes is a place's Locations row or a Runways row naming
// the place. everything says the store may have changed beyond them (another
// program wrote to it).
struct ChangedPlaces
{
    bool everything = false;
    std::set<int> locids;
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

    // The distinct areas of the cached locations that keep accepts (all of them
    // without it), in the order of their first such place's id: the active
    // areas without asking the store again.
    QStringList areas(const std::function<bool(const CachedLocation &)> &keep = {}) const;

    // The usable runway rows of a cached location, in the store's order.
    std::span<const CachedRunway> runwaysOf(const CachedLocation &row) const;
    // The distinct runway types, each as stored.
    const QStringList &runwayTypes() const { return m_runwayTypes; }

    // The rows of each table the last load found damaged, as
    // LocationStore::damagedRows() counts them.
    DamagedRows damagedRows() const { return {m_damagedLocations.count, m_damagedRunways.count}; }

    // Rebuilds the cache from every active row of the store in ascending id,
    // leaving out damaged rows as every lookup does, and gathers each place's
    // usable runway rows, counting the damaged rows of both tables on the way.
    // The id index is as large as the rows, however high or sparse the ids are,
    // so a damaged Highestlocid or locid cannot make it reserve gigabytes.
    // Returns false with the store's reason when the lookup fails; the cache is
    // then empty.
    bool loaddata(LocationStore &store, ProgressDisplay &progress, QString *error);

    // Builds the cache as loaddata does, from the checked copy at copyFile
    // when it was written from the store as the store is now, by this program
    // with these row checks; otherwise from the store, writing the copy anew.
    // The copy is only a short cut: one that is missing, damaged, stale or
    // cannot be written leaves the store to be read, as without it.
    bool loadthroughcopy(LocationStore &store, const QString &copyFile, ProgressDisplay &progress,
                         QString *error);
    // Whether the last load came from the checked copy rather than the store.
    bool loadedFromCopy() const { return m_fromCopy; }
    // The stamp of the store as loadthroughcopy read it (StoreStamp.h):
    // nothing when it could not be taken, the store changed during the read,
    // or the cache was built otherwise.
    const std::optional<QByteArray> &loadedStamp() const { return m_loadedStamp; }

    // Brings the cache up to date after the store changed in the rows of the
    // changed places only, reading just those rows: the cache then holds what
    // loaddata would build. Loads every row again when the changes reach
    // beyond those places, or when the last load had SQLite judge its rows (it
    // then has no damaged rows by id). Fails as loaddata does.
    bool reloaddata(LocationStore &store, const ChangedPlaces &changed, ProgressDisplay &progress,
                    QString *error);

private:
    enum class Read
    {
        Done,
        Unsure, // a row only SQLite can judge: read again with the condition in SQL
        Failed
    };
    struct PlaceRead;

    void clear();
    void showLoaded(ProgressDisplay &progress) const;
    // The checked copy (CacheCopy.cpp): the cache's contents as bytes and back,
    // decode leaving the cache empty and false for anything a load could not
    // have built; the whole file with its checks, stamp standing for the store.
    QByteArray encoded() const;
    bool decode(QByteArrayView payload);
    bool readCopy(const QString &copyFile, const QByteArray &stamp);
    void writeCopy(const QString &copyFile, const QByteArray &stamp) const;
    // The active usable locations in ascending id, counting the damaged rows;
    // rowRead hears how many rows have been read after each.
    Read readLocations(const QSqlDatabase &db, bool checkInSql,
                       const std::function<void(int)> &rowRead, QString *error);
    // Gathers the usable runway rows of the cached locations.
    bool readRunways(const QSqlDatabase &db, bool checkInSql, QString *error);
    int runwayTypeAt(sqlite3_value *value);
    // A changed place's rows as they are now, its damaged rows counted anew.
    Read readPlace(SqliteStatement &places, SqliteStatement &runways, PlaceRead &place,
                   QString *error);
    // Puts the places read again in their id's place, dropping the rows they had.
    void mergePlaces(std::vector<PlaceRead> &places);

    std::vector<CachedLocation> m_rows; // ascending locid, so locrow can halve its way in
    std::vector<CachedRunway> m_runways;
    QStringList m_runwayTypes;
    DamagedTally m_damagedLocations;
    DamagedTally m_damagedRunways;
    bool m_judgedHere = false; // the last load judged every row itself
    bool m_fromCopy = false;
    std::optional<QByteArray> m_loadedStamp;
};
