// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacesStore.h"

#include "nav/Coordinates.h"
#include "storefile/LocationSchema.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Lays a list of test places out as a fresh SQLite file. writePlacesStore removes an old file,
// then opens, creates and fills the new one inside one transaction, and each step runs only if the
// one before it worked. writeRows splits signed degrees into the letter and number fields of the
// tables and sends every insert through exec, which binds the values in the order of the question
// marks. Empty optional texts go in as NULL.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

bool writeRows(QSqlDatabase &db, const std::vector<TestPlace> &places)
{
    QSqlQuery query(db);
    int highest = 0;
    for (const TestPlace &p : places) {
        const MinuteCoordinate lat =
            MinuteCoordinate::fromSignedDegrees(p.latitude, hemisphere::North, hemisphere::South);
        const MinuteCoordinate lon =
            MinuteCoordinate::fromSignedDegrees(p.longitude, hemisphere::East, hemisphere::West);
        // Places may come in any id order, so the highest id is tracked and not taken from the
        // last one.
        highest = std::max(highest, p.locid);
        if (!exec(query,
                  QStringLiteral(
                      "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees,"
                      " latminutes, latseconds, longreagon, longdegrees, longminutes,"
                      " longseconds, elevation, isairport, active, AddOn, hasfuel, controltower,"
                      " airportvorndb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, 1, 0, ?,"
                      " ?, NULL)"),
                  {p.locid, p.area, p.name, lat.letter, lat.degrees, lat.minutes, lat.hundredths,
                   lon.letter, lon.degrees, lon.minutes, lon.hundredths, p.isairport ? 1 : 0,
                   p.hasfuel ? 1 : 0, textOrNull(p.tower)}))
            return false;
        // A place without a runway row is still stored in Locations, so an inner join of the two
        // tables misses it.
        if (!p.hasRunway)
            continue;
        if (!exec(query,
                  QStringLiteral(
                      "INSERT INTO Runways (LocID, runway, runwaylength, runwaytype,"
                      " runwayheading, runwayils, latreagon, latdegrees, latminutes, latseconds,"
                      " longreagon, longdegrees, longminutes, longseconds, elevation,"
                      " Runwaylatreal, Runwaylongreal, Runwayviewlat, Runwayviewlong)"
                      " VALUES (?, '09', 5000, ?, 90, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, ?, ?, ?, ?)"),
                  {p.locid, p.runwaytype, textOrNull(p.runwayils), lat.letter, lat.degrees,
                   lat.minutes, lat.hundredths, lon.letter, lon.degrees, lon.minutes,
                   lon.hundredths, p.latitude, p.longitude, p.latitude, p.longitude}))
            return false;
    }
    // An empty list of places stores 0 here.
    return exec(query, QStringLiteral("UPDATE Locnumber SET Highestlocid = ?"), {highest});
}

} // namespace

QString writePlacesStore(const QString &folder, const std::vector<TestPlace> &places)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Locations.mdb"));
    QFile::remove(path);
    bool written = false;
    {
        // The inner scope ends the life of db, since Qt wants no handle left on a connection when
        // removeDatabase is called.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("places-writer"));
        db.setDatabaseName(path);
        written = db.open() && db.transaction() && createLocationTables(db, nullptr) &&
                  writeRows(db, places) && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("places-writer"));
    return written ? path : QString();
}

double latitudeForNm(double nm)
{
    // A degree holds 60 minutes, so 30 NM gives 0.5 degrees.
    return nm / 60.0;
}
