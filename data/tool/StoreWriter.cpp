// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreWriter.h"

#include "storefile/LocationSchema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Writes the built rows into an SQLite file through a named Qt connection that exists only during
// writeWorld. The store is built beside its target under a ".part" name, and the target is
// replaced only once fillTables has succeeded. fillTables creates the tables, inserts all rows in
// one transaction and compacts the file after the commit. The value lists and the INSERT
// statements are tied together by position alone, so a column added to one must be added at the
// same place in the other. Failures travel up as false with the database's text in error.
const QString ConnectionName = QStringLiteral("navoria_datatool_writer");

// A missing number is bound as a null of type int and stored as NULL, which keeps an unknown
// elevation apart from an elevation of 0.
QVariant optionalValue(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

// Follows the column order of both INSERT statements. The last number of each half is hundredths
// of a minute, although it goes into latseconds and longseconds.
QVariantList coordinateValues(const MinuteCoordinate &latitude, const MinuteCoordinate &longitude)
{
    return {latitude.letter,  latitude.degrees,  latitude.minutes,  latitude.hundredths,
            longitude.letter, longitude.degrees, longitude.minutes, longitude.hundredths};
}

// Gives 18 values for the 18 placeholders of InsertLocation: three, eight for the position, then
// seven. The flags are cast so that they are stored as 0 or 1.
QVariantList locationValues(const locationrecord &l)
{
    return QVariantList{l.locid, l.area, l.Name} + coordinateValues(l.latitude, l.longitude) +
           QVariantList{optionalValue(l.elevation),
                        int(l.isairport),
                        int(l.active),
                        int(l.AddOn),
                        int(l.hasfuel),
                        l.controltower,
                        l.airportvorndb};
}

// Gives 19 values for InsertRunway. The position stands between the ILS text and the elevation, as
// in the column list.
QVariantList runwayValues(const runwayrecord &r)
{
    return QVariantList{r.LocID,
                        r.runway,
                        optionalValue(r.runwaylength),
                        r.runwaytype,
                        optionalValue(r.runwayheading),
                        r.runwayils} +
           coordinateValues(r.latitude, r.longitude) +
           QVariantList{optionalValue(r.elevation), r.Runwaylatreal, r.Runwaylongreal,
                        r.Runwayviewlat, r.Runwayviewlong};
}

const QString InsertLocation = QStringLiteral(
    "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees, latminutes, latseconds,"
    " longreagon, longdegrees, longminutes, longseconds, elevation, isairport, active, AddOn,"
    " hasfuel, controltower, airportvorndb) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

const QString InsertRunway = QStringLiteral(
    "INSERT INTO Runways (LocID, runway, runwaylength, runwaytype, runwayheading, runwayils,"
    " latreagon, latdegrees, latminutes, latseconds, longreagon, longdegrees, longminutes,"
    " longseconds, elevation, Runwaylatreal, Runwaylongreal, Runwayviewlat, Runwayviewlong)"
    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

// Binds by position from 0 and may be called again on the same query, since each call overwrites
// the values of the one before.
bool runPrepared(QSqlQuery &query, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    *error = query.lastError().text();
    return false;
}

bool run(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

bool fillTables(QSqlDatabase &db, const WorldDatabase &world, QString *error)
{
    if (!createLocationTables(db, error) || !db.transaction()) {
        // An error text still empty here means the transaction could not be started, so the reason
        // is fetched from the connection.
        if (error->isEmpty())
            *error = db.lastError().text();
        return false;
    }
    // Prepared once and run for each row, so the statement is not parsed again for every location.
    QSqlQuery location(db);
    location.prepare(InsertLocation);
    for (const locationrecord &row : world.locations) {
        // Returning early leaves the transaction uncommitted; writeWorld then closes the
        // connection and deletes the partial file.
        if (!runPrepared(location, locationValues(row), error))
            return false;
    }
    QSqlQuery runway(db);
    runway.prepare(InsertRunway);
    for (const runwayrecord &row : world.runways) {
        if (!runPrepared(runway, runwayValues(row), error))
            return false;
    }
    QSqlQuery highest(db);
    highest.prepare(QStringLiteral("UPDATE Locnumber SET Highestlocid = ?"));
    // Takes the last row's id as the highest, which relies on the locations being in ascending id
    // order, as buildWorld numbers them. A world without locations gives 0.
    const int highestId = world.locations.empty() ? 0 : world.locations.back().locid;
    if (!runPrepared(highest, {highestId}, error))
        return false;
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    // SQLite refuses VACUUM inside a transaction, so it has to follow the commit.
    return run(db, QStringLiteral("VACUUM"), error);
}

} // namespace

bool writeWorld(const QString &path, const WorldDatabase &world, QString *error)
{
    const QString partPath = path + QStringLiteral(".part");
    // SQLite would open a leftover partial file and add to it instead of starting from an empty
    // one.
    QFile::remove(partPath);
    bool written = false;
    {
        // The handle lives in its own block because Qt requires every copy of a connection to be
        // gone before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
        db.setDatabaseName(partPath);
        if (!db.open())
            *error = db.lastError().text();
        else
            written = fillTables(db, world, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(ConnectionName);
    if (!written) {
        QFile::remove(partPath);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old store has to go first.
    QFile::remove(path);
    if (!QFile::rename(partPath, path)) {
        *error = QStringLiteral("Cannot move %1 to %2").arg(partPath, path);
        return false;
    }
    return true;
}
