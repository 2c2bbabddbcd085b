// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the scenery from a location store.
#include "Scenery.h"

#include "storefile/LocationSchema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Signed whole degrees from a hemisphere letter and the degrees field.
int wholeDegrees(const QVariant &hemisphere, const QVariant &degrees, QChar negative)
{
    // Only the whole-degree column is read, so the minutes are dropped and the value is cut toward
    // zero: W 8 degrees 50 minutes gives -8, not -9. The sign comes from the hemisphere letter
    // alone, and a null field counts as 0 degrees.
    const int value = degrees.toInt();
    return hemisphere.toString().trimmed().startsWith(negative, Qt::CaseInsensitive) ? -value
                                                                                     : value;
}

// Reads four neighbouring columns starting at first: hemisphere letter, degrees, minutes, and a
// last field counted in hundredths of a minute, hence the division by 6000. N 47, 30, 50 gives 47
// + 0.5 + 0.00833 = 47.50833. Both SELECT lists that use it must keep this column order.
double minuteCoordinate(const QSqlQuery &query, int first, QChar negative)
{
    const double value = query.value(first + 1).toDouble() +
                         query.value(first + 2).toDouble() / 60.0 +
                         query.value(first + 3).toDouble() / 6000.0;
    return query.value(first).toString().trimmed().startsWith(negative, Qt::CaseInsensitive)
               ? -value
               : value;
}

// Here and in the two readers below, error must not be null: load passes its own string. Sorting
// by locid gives the airports the same order on each load of the same store.
bool readAirports(QSqlDatabase &db, Scenery &scenery, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT locid, Name, latreagon, latdegrees, latminutes, latseconds,"
            " longreagon, longdegrees, longminutes, longseconds, elevation"
            " FROM Locations WHERE active <> 0 AND isairport <> 0 ORDER BY locid"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        SceneryAirport airport;
        airport.locid = query.value(0).toInt();
        airport.name = query.value(1).toString();
        // The latitude group starts at column 2 and the longitude group at column 6; a column
        // added before them shifts both.
        airport.latitude = minuteCoordinate(query, 2, QLatin1Char('S'));
        airport.longitude = minuteCoordinate(query, 6, QLatin1Char('W'));
        airport.elevationFeet = query.value(10).toDouble();
        scenery.addAirport(airport);
    }
    return true;
}

// Other places shape the ground only where their elevation is known: many
// beacons carry 0 for none, which would sink high ground to the sea.
bool readLandmarks(QSqlDatabase &db, Scenery &scenery, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The elevation filter also leaves out null elevations and places below sea level. Airports
    // get no such filter above, where a null elevation is read as 0.
    if (!query.exec(
            QStringLiteral("SELECT latreagon, latdegrees, latminutes, latseconds,"
                           " longreagon, longdegrees, longminutes, longseconds, elevation"
                           " FROM Locations WHERE active <> 0 AND isairport = 0 AND elevation > 0"
                           " ORDER BY locid"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        scenery.addLandmark(minuteCoordinate(query, 0, QLatin1Char('S')),
                            minuteCoordinate(query, 4, QLatin1Char('W')),
                            query.value(8).toDouble());
    return true;
}

bool readRunways(QSqlDatabase &db, Scenery &scenery, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT r.LocID, r.runway, r.runwaylength, r.runwayheading, r.latreagon,"
            " r.latdegrees, r.longreagon, r.longdegrees, r.elevation, r.Runwaylatreal,"
            " r.Runwaylongreal FROM Runways r JOIN Locations l ON l.locid = r.LocID"
            " WHERE l.active <> 0 AND l.isairport <> 0 AND TRIM(r.runway) <> ''"
            " AND r.runwayheading IS NOT NULL AND r.Runwaylatreal IS NOT NULL"
            " AND r.Runwaylongreal IS NOT NULL ORDER BY r.LocID, r.runway"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        SceneryRunway runway;
        runway.locid = query.value(0).toInt();
        runway.designator = query.value(1).toString();
        runway.lengthFeet = query.value(2).toDouble();
        runway.magneticHeading = query.value(3).toDouble();
        runway.trueHeading = runway.magneticHeading;
        runway.wholeLatitude = wholeDegrees(query.value(4), query.value(5), QLatin1Char('S'));
        runway.wholeLongitude = wholeDegrees(query.value(6), query.value(7), QLatin1Char('W'));
        runway.elevationFeet = query.value(8).toDouble();
        runway.latitude = query.value(9).toDouble();
        runway.longitude = query.value(10).toDouble();
        scenery.addRunway(runway);
    }
    return true;
}

} // namespace

// Reads everything into a separate Scenery and moves it over this one only when each step has
// succeeded. A successful load therefore replaces the former contents, including places added by
// hand, and does not add to them.
bool Scenery::load(const QString &storePath, QString *error)
{
    QString reason;
    if (!QFileInfo(storePath).isFile()) {
        reason = QStringLiteral("The location store %1 does not exist.").arg(storePath);
    } else {
        // A fresh name for each call, because Qt replaces an existing connection when another is
        // added under the same name.
        const QString connection = QStringLiteral("simflight-scenery-") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // The inner block ends the life of db before removeDatabase below, which must not run
            // while a QSqlDatabase or query still uses the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(storePath);
            // Read-only opening also keeps SQLite from creating an empty file if the store
            // vanishes after the check above.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            Scenery loaded;
            if (!db.open())
                reason = db.lastError().text();
            else if (hasLocationTables(db, &reason) && readAirports(db, loaded, &reason) &&
                     readLandmarks(db, loaded, &reason) && readRunways(db, loaded, &reason))
                *this = std::move(loaded);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // Also done on success, which clears any older text the caller had in error.
    if (error)
        *error = reason;
    return reason.isEmpty();
}
