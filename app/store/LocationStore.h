// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The location store: one connection to Locations.mdb and the lookups the
// screens run against it. Every text value is bound as a parameter.

#include "LocationRecords.h"
#include "StoreLimits.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>
#include <vector>

class QSqlQuery;

// Rows whose values fall outside their ranges: the lookups leave them out.
struct DamagedRows
{
    int locations = 0;
    int runways = 0;
};

// What a row of Locations or Runways must hold to be used, as a condition over
// its fields named with the prefix table ("Locations." in a join, or empty).
// Fixed text with nothing to bind; every lookup that reads rows or fills a
// list appends it, so a damaged row is left out everywhere alike.
QString usableLocationCondition(const QString &table);
QString usableRunwayCondition(const QString &table);

// The sentence that tells the user about damaged rows of the store at path, or
// an empty text when there are none.
QString damagedRowsMessage(const DamagedRows &damaged, const QString &path);

class LocationStore
{
public:
    LocationStore();
    ~LocationStore();
    LocationStore(const LocationStore &) = delete;
    LocationStore &operator=(const LocationStore &) = delete;

    // Opens the store at path, shared and writable, and checks that it holds the
    // program's tables. On failure returns false with a sentence naming the reason.
    bool open(const QString &path, QString *error);
    QSqlDatabase database() const;

    // The reason the last lookup failed; empty after a lookup that worked.
    QString lastError() const { return m_lastError; }

    // Highestlocid; nothing, with the reason in lastError(), when the table has
    // no row or the value is not a whole number from 0 to MaxLocationId.
    std::optional<int> highestLocId();
    // How many rows of each table are damaged and so left out of every lookup
    // except the id lookup by area and name.
    std::optional<DamagedRows> damagedRows();
    QStringList namesInArea(const QString &area);
    QStringList flyableNamesInArea(const QString &area, const SqlCondition &destcriteria);
    std::optional<locationrecord> locationByAreaAndName(const QString &area, const QString &name);
    std::optional<int> locationIdByAreaAndName(const QString &area, const QString &name);
    std::optional<locationrecord> locationById(int locid);
    QStringList runwaysOfLocation(int locid, const SqlCondition &runwaycriteria);
    // How many usable runway rows each location has, by location id (ids with none left out).
    std::optional<std::unordered_map<int, int>> runwayCountsByLocation();
    std::optional<runwayrecord> runwayByLocationAndDesignator(int locid, const QString &runway);
    bool flyableLocationCheck(const QString &area, const QString &name,
                              const SqlCondition &destcriteria);

private:
    bool run(QSqlQuery &query, const QString &sql, const QVariantList &values);
    QStringList firstColumn(const QString &sql, const QVariantList &values);
    std::optional<locationrecord> oneLocation(const QString &sql, const QVariantList &values);

    QString m_connectionName;
    QString m_lastError;
};
