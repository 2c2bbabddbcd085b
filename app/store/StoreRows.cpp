// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreRows.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Supplies the column lists for selecting locations and runways, and turns a query's current row
// into a record. The readers take values by position, counted from first, so a list and its reader
// must change together. Fields that may be empty pass through optionalInt(), which keeps NULL
// apart from a stored 0.
std::optional<int> optionalInt(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

// Takes four neighbouring columns: hemisphere letter, degrees, minutes, seconds. With first at 3
// it reads columns 3 to 6.
MinuteCoordinate coordinateAt(const QSqlQuery &query, int first)
{
    return {query.value(first).toString(), query.value(first + 1).toInt(),
            query.value(first + 2).toInt(), query.value(first + 3).toInt()};
}

} // namespace

QString locationFields()
{
    return QStringLiteral(
        "locid, area, Name, latreagon, latdegrees, latminutes, latseconds, longreagon, longdegrees,"
        " longminutes, longseconds, elevation, isairport, active, AddOn, hasfuel, controltower,"
        " airportvorndb");
}

// The names carry no table prefix, so in a join with Locations shared ones such as elevation would
// be ambiguous.
QString runwayFields()
{
    return QStringLiteral(
        "LocID, runway, runwaylength, runwaytype, runwayheading, runwayils, latreagon, latdegrees,"
        " latminutes, latseconds, longreagon, longdegrees, longminutes, longseconds, elevation,"
        " Runwaylatreal, Runwaylongreal, Runwayviewlat, Runwayviewlong");
}

locationrecord locationAt(const QSqlQuery &query, int first)
{
    locationrecord row;
    row.locid = query.value(first).toInt();
    row.area = query.value(first + 1).toString();
    row.Name = query.value(first + 2).toString();
    // Each coordinate fills four columns, so longitude starts at 7 and elevation follows at 11.
    row.latitude = coordinateAt(query, first + 3);
    row.longitude = coordinateAt(query, first + 7);
    // An unknown elevation stays empty instead of becoming 0, which is a valid height.
    row.elevation = optionalInt(query.value(first + 11));
    row.isairport = query.value(first + 12).toBool();
    row.active = query.value(first + 13).toBool();
    row.AddOn = query.value(first + 14).toBool();
    row.hasfuel = query.value(first + 15).toBool();
    row.controltower = query.value(first + 16).toString();
    row.airportvorndb = query.value(first + 17).toString();
    return row;
}

runwayrecord runwayAt(const QSqlQuery &query, int first)
{
    runwayrecord row;
    row.LocID = query.value(first).toInt();
    row.runway = query.value(first + 1).toString();
    row.runwaylength = optionalInt(query.value(first + 2));
    row.runwaytype = query.value(first + 3).toString();
    row.runwayheading = optionalInt(query.value(first + 4));
    row.runwayils = query.value(first + 5).toString();
    row.latitude = coordinateAt(query, first + 6);
    row.longitude = coordinateAt(query, first + 10);
    row.elevation = optionalInt(query.value(first + 14));
    // Plain conversion: a NULL here becomes 0.0 and cannot be told from a stored zero.
    row.Runwaylatreal = query.value(first + 15).toDouble();
    row.Runwaylongreal = query.value(first + 16).toDouble();
    row.Runwayviewlat = query.value(first + 17).toDouble();
    row.Runwayviewlong = query.value(first + 18).toDouble();
    return row;
}
