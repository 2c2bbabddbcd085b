// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaintenanceStore.h"

#include "store/StoreRows.h"
#include "storefile/LocationSchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("navoria-maintenance-%1").arg(counter.fetchAndAddRelaxed(1));
}

QVariant optionalValue(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QVariantList coordinateValues(const MinuteCoordinate &c)
{
    return {c.letter, c.degrees, c.minutes, c.hundredths};
}

// Binds values in order and runs the statement; the query keeps its error.
bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

MaintenanceStore::MaintenanceStore()
    : m_connectionName(uniqueConnectionName())
{}

MaintenanceStore::~MaintenanceStore()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool MaintenanceStore::fail(const QString &text)
{
    m_lastError = text;
    return false;
}

bool MaintenanceStore::open(const QString &path, QString *error, bool readOnly)
{
    m_path = path;
    m_lastError.clear();
    const QFileInfo file(path);
    if (!file.isFile()) {
        if (error)
            *error = QStringLiteral("The file does not exist.");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.close();
    db.setDatabaseName(path);
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    QString missing;
    if (!db.open() || !hasLocationTables(db, &missing)) {
        if (error)
            *error = missing.isEmpty() ? db.lastError().text() : missing;
        db.close();
        return false;
    }
    return true;
}

bool MaintenanceStore::checkWritable(QString *reason)
{
    const QString shown = QDir::toNativeSeparators(m_path);
    const auto refuse = [&](const QString &why) {
        if (reason)
            *reason = QStringLiteral("The location database %1 cannot be changed: %2\n\n"
                                     "Copy Navoria to a folder you may write to, or ask the "
                                     "machine's administrator, before amending the database.")
                          .arg(shown, why);
        return false;
    };
    const QFileInfo file(m_path);
    if (!file.isWritable())
        return refuse(QStringLiteral("the file is read-only."));
    // The store writes a journal beside itself while saving.
    if (!QFileInfo(file.absolutePath()).isWritable())
        return refuse(QStringLiteral("its folder is read-only."));
    // The engine itself may have opened it read-only (a read-only medium, a
    // file locked elsewhere): a write that is rolled back at once tells.
    QSqlQuery probe(QSqlDatabase::database(m_connectionName, false));
    if (!probe.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return refuse(probe.lastError().databaseText());
    const bool written =
        probe.exec(QStringLiteral("UPDATE Locnumber SET Highestlocid = Highestlocid"));
    const QString why = probe.lastError().databaseText();
    probe.exec(QStringLiteral("ROLLBACK"));
    if (!written)
        return refuse(why);
    return true;
}

std::optional<QList<int>> MaintenanceStore::locationIds(bool activeOnly)
{
    m_lastError.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT locid FROM Locations%1 ORDER BY area, Name, locid")
                            .arg(activeOnly ? QStringLiteral(" WHERE active <> 0") : QString());
    if (!query.exec(sql)) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    QList<int> ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

std::optional<locationrecord> MaintenanceStore::location(int locid)
{
    m_lastError.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT %1 FROM Locations WHERE locid = ?").arg(locationFields()),
                  {locid})) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return locationAt(query);
}

std::optional<int> MaintenanceStore::highestLocId()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT Highestlocid FROM Locnumber")) || !query.next()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toInt();
}

std::optional<QStringList> MaintenanceStore::activeAreas()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DISTINCT area FROM Locations WHERE active <> 0"))) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    QStringList areas;
    while (query.next())
        areas.append(query.value(0).toString());
    return areas;
}

std::optional<std::vector<StoredRunway>> MaintenanceStore::runways(int locid)
{
    m_lastError.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT rowid, %1 FROM Runways WHERE LocID = ? ORDER BY rowid")
                      .arg(runwayFields()),
                  {locid})) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    std::vector<StoredRunway> rows;
    while (query.next()) {
        StoredRunway stored;
        stored.rowid = query.value(0).toLongLong();
        stored.row = runwayAt(query, 1);
        rows.push_back(stored);
    }
    return rows;
}

runwayrecord MaintenanceStore::placeholderRunway(const locationrecord &place)
{
    runwayrecord row;
    row.LocID = place.locid;
    row.runway = QStringLiteral("   ");
    row.runwaylength = 0;
    row.runwaytype = QStringLiteral("--");
    placeAt(row, place);
    return row;
}

void MaintenanceStore::placeAt(runwayrecord &runway, const locationrecord &place)
{
    runway.latitude = place.latitude;
    runway.longitude = place.longitude;
    runway.elevation = place.elevation;
    runway.Runwaylatreal = place.latitude.signedDegrees(hemisphere::South);
    runway.Runwaylongreal = place.longitude.signedDegrees(hemisphere::West);
    runway.Runwayviewlat = runway.Runwaylatreal;
    runway.Runwayviewlong = runway.Runwaylongreal;
}

namespace {

// A runway row; its position columns stay empty for a row without a position
// (the placeholder of a place that is not an airport).
bool insertRunway(QSqlQuery &query, const runwayrecord &r)
{
    QVariantList values{r.LocID,
                        r.runway,
                        optionalValue(r.runwaylength),
                        r.runwaytype,
                        optionalValue(r.runwayheading),
                        textOrNull(r.runwayils)};
    const bool placed = !r.latitude.letter.isEmpty() && !r.longitude.letter.isEmpty();
    const QVariant none;
    for (const MinuteCoordinate &c : {r.latitude, r.longitude}) {
        const QVariantList parts = coordinateValues(c);
        for (const QVariant &part : parts)
            values.append(placed ? part : none);
    }
    values += QVariantList{
        placed ? optionalValue(r.elevation) : none, placed ? QVariant(r.Runwaylatreal) : none,
        placed ? QVariant(r.Runwaylongreal) : none, placed ? QVariant(r.Runwayviewlat) : none,
        placed ? QVariant(r.Runwayviewlong) : none};
    return runBound(
        query,
        QStringLiteral("INSERT INTO Runways (LocID, runway, runwaylength, runwaytype,"
                       " runwayheading, runwayils, latreagon, latdegrees, latminutes,"
                       " latseconds, longreagon, longdegrees, longminutes, longseconds,"
                       " elevation, Runwaylatreal, Runwaylongreal, Runwayviewlat,"
                       " Runwayviewlong)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
}

} // namespace

MaintenanceStore::SaveOutcome MaintenanceStore::saveLocation(const locationrecord &row, bool adding)
{
    m_lastError.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction()) {
        fail(db.lastError().text());
        return SaveOutcome::Failed;
    }
    QSqlQuery query(db);
    const auto rollback = [&](SaveOutcome outcome) {
        if (outcome == SaveOutcome::Failed)
            fail(query.lastError().text());
        db.rollback();
        return outcome;
    };
    if (!runBound(query, QStringLiteral("SELECT COUNT(*) FROM Runways WHERE LocID = ?"),
                  {row.locid}) ||
        !query.next())
        return rollback(SaveOutcome::Failed);
    const bool hasRunways = query.value(0).toInt() > 0;
    query.finish();
    if (!hasRunways) {
        if (row.isairport)
            return rollback(SaveOutcome::AirportWithoutRunways);
        if (!insertRunway(query, placeholderRunway(row)))
            return rollback(SaveOutcome::Failed);
    }
    QVariantList values{row.area, row.Name};
    values += coordinateValues(row.latitude);
    values += coordinateValues(row.longitude);
    values +=
        QVariantList{optionalValue(row.elevation), row.isairport ? 1 : 0,        row.active ? 1 : 0,
                     row.hasfuel ? 1 : 0,          textOrNull(row.controltower), row.locid};
    const QString sql =
        adding ? QStringLiteral("INSERT INTO Locations (area, Name, latreagon, latdegrees,"
                                " latminutes, latseconds, longreagon, longdegrees, longminutes,"
                                " longseconds, elevation, isairport, active, hasfuel,"
                                " controltower, locid, AddOn)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
               : QStringLiteral("UPDATE Locations SET area = ?, Name = ?, latreagon = ?,"
                                " latdegrees = ?, latminutes = ?, latseconds = ?, longreagon = ?,"
                                " longdegrees = ?, longminutes = ?, longseconds = ?,"
                                " elevation = ?, isairport = ?, active = ?, hasfuel = ?,"
                                " controltower = ? WHERE locid = ?");
    if (!runBound(query, sql, values))
        return rollback(SaveOutcome::Failed);
    // The stored highest id never falls behind an id in use, even if the two
    // drifted apart in a store edited elsewhere.
    if (adding &&
        !runBound(query, QStringLiteral("UPDATE Locnumber SET Highestlocid = MAX(Highestlocid, ?)"),
                  {row.locid}))
        return rollback(SaveOutcome::Failed);
    if (!db.commit()) {
        fail(db.lastError().text());
        db.rollback();
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

bool MaintenanceStore::deleteLocation(int locid)
{
    m_lastError.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery query(db);
    if (!runBound(query, QStringLiteral("DELETE FROM Runways WHERE LocID = ?"), {locid}) ||
        !runBound(query, QStringLiteral("DELETE FROM Locations WHERE locid = ?"), {locid})) {
        fail(query.lastError().text());
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        fail(db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

bool MaintenanceStore::saveRunway(StoredRunway &runway)
{
    m_lastError.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    const runwayrecord &r = runway.row;
    if (runway.rowid == 0) {
        if (!insertRunway(query, r))
            return fail(query.lastError().text());
        runway.rowid = query.lastInsertId().toLongLong();
        return true;
    }
    if (!runBound(query,
                  QStringLiteral("UPDATE Runways SET runway = ?, runwaylength = ?, runwaytype = ?,"
                                 " runwayheading = ?, runwayils = ? WHERE rowid = ?"),
                  {r.runway, optionalValue(r.runwaylength), r.runwaytype,
                   optionalValue(r.runwayheading), textOrNull(r.runwayils), runway.rowid}))
        return fail(query.lastError().text());
    return true;
}
