// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocationStore.h"

#include "storefile/LocationSchema.h"
#include "StoreRows.h"
#include "UsableRows.h"
#include "WildcardPattern.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <tuple>

namespace {

// Opens an SQLite file of locations and runways under a connection name of its own and answers
// lookups from it. Lookups build their SQL around the usable-row conditions and hand it to run(),
// which prepares, binds and executes it; firstColumn() and oneLocation() turn the rows into a list
// or a record. open() must succeed before a lookup can find anything. The lookups share one error
// text, which run() clears at its start, so a reason has to be read before the next lookup.
QString uniqueConnectionName()
{
    // Atomic, so stores created on different threads still get different names: the first is
    // navoria-store-0, the next navoria-store-1.
    static QAtomicInt counter;
    return QStringLiteral("navoria-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The condition lands behind a finished WHERE clause, so its text has to begin with a connective
// such as AND. Its placeholders then come last, which is why callers append its values after their
// own.
QString withCondition(const QString &sql, const SqlCondition &condition)
{
    return condition.isEmpty() ? sql : sql + QLatin1Char(' ') + condition.text;
}

} // namespace

QString usableLocationCondition(const QString &table)
{
    return UsableRows::locations().condition(table);
}

QString usableRunwayCondition(const QString &table)
{
    return UsableRows::runways().condition(table);
}

namespace {

const QString ValidLocation = usableLocationCondition(QString());
const QString ValidRunway = usableRunwayCondition(QString());
// Locations and Runways share field names such as elevation and latreagon; in a join the bare
// names would be ambiguous, hence the prefixes.
const QString ValidJoin = usableLocationCondition(QStringLiteral("Locations.")) +
                          QStringLiteral(" AND ") +
                          usableRunwayCondition(QStringLiteral("Runways."));

} // namespace

LocationStore::LocationStore()
    : m_connectionName(uniqueConnectionName())
{}

LocationStore::~LocationStore()
{
    // The name is registered only once open() has got past its file checks. The temporary handle
    // that closes the connection is gone before removeDatabase() runs; copies obtained from
    // database() should be gone by then too, since Qt expects no handle in use at removal.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool LocationStore::open(const QString &path, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // SQLite would quietly create a missing file: look first.
    const QFileInfo file(path);
    if (!file.exists())
        return fail(QStringLiteral("The file does not exist."));
    if (!file.isFile() || !file.isReadable())
        return fail(QStringLiteral("The file cannot be read."));

    // Opening a second time reuses the registered connection, as adding the same name again would
    // make Qt replace it with a warning. It is closed first because a new file name takes effect
    // only when the connection is next opened.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.close();
    db.setDatabaseName(path);
    if (!db.open())
        return fail(db.lastError().text());
    QSqlQuery probe(db);
    // SQLite reads a file lazily, so db.open() succeeds even on one that is no database. Asking
    // for the schema version forces a read of the header and brings that error out here.
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        const QString reason = probe.lastError().text();
        db.close();
        return fail(reason);
    }
    QString missing;
    if (!hasLocationTables(db, &missing)) {
        db.close();
        return fail(QStringLiteral("It is not a location store: %1").arg(missing));
    }
    // The search conditions compare with wildcard patterns.
    QString reason;
    // SQLite keeps added functions per connection, so this has to be repeated after each opening.
    if (!registerWildcardFunction(db, &reason)) {
        db.close();
        return fail(reason);
    }
    return true;
}

QSqlDatabase LocationStore::database() const
{
    // The false keeps Qt from opening the connection as a side effect: after a failed open() the
    // caller gets a closed one.
    return QSqlDatabase::database(m_connectionName, false);
}

bool LocationStore::run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    m_lastError.clear();
    // Has to be set before the query is executed. Qt then need not keep rows already passed, and
    // callers can only step forward with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_lastError = query.lastError().text();
        return false;
    }
    // Placeholders are positional: the first value goes to the first question mark in the text,
    // and so on.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

// An empty list means either no match or a failed statement; lastError() tells them apart.
QStringList LocationStore::firstColumn(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database());
    QStringList result;
    if (!run(query, sql, values))
        return result;
    while (query.next())
        result.append(query.value(0).toString());
    return result;
}

// The statement must select locationFields() in its order, because locationAt() reads by position.
// Further matching rows are ignored.
std::optional<locationrecord> LocationStore::oneLocation(const QString &sql,
                                                         const QVariantList &values)
{
    QSqlQuery query(database());
    if (!run(query, sql, values) || !query.next())
        return std::nullopt;
    return locationAt(query);
}

std::optional<int> LocationStore::highestLocId()
{
    QSqlQuery query(database());
    if (!run(query, QStringLiteral("SELECT Highestlocid FROM Locnumber"), {}))
        return std::nullopt;
    // The statement itself worked, so run() left no error; the reason has to be set here.
    if (!query.next()) {
        m_lastError = QStringLiteral("The table Locnumber has no row, so the highest location id"
                                     " in use is unknown.");
        return std::nullopt;
    }
    const QVariant value = query.value(0);
    bool whole = false;
    const qlonglong highest = value.toLongLong(&whole);
    // A real such as 3.5 converts to a whole number too: compare it back.
    if (!whole || value.toDouble() != double(highest) || highest < 0 || highest > MaxLocationId) {
        m_lastError = QStringLiteral("The table Locnumber holds \"%1\" where the highest location"
                                     " id belongs (a whole number from 0 to %2).")
                          .arg(value.toString().left(40))
                          .arg(MaxLocationId);
        return std::nullopt;
    }
    // The cast cannot overflow after the range check, and even at the limit of 2147483646 a caller
    // can add 1 and still have an int.
    return int(highest);
}

QStringList LocationStore::namesInArea(const QString &area)
{
    return firstColumn(
        QStringLiteral("SELECT Name FROM Locations WHERE area = ? AND active <> 0 AND %1")
            .arg(ValidLocation),
        {area});
}

// The join gives one row per runway, so without DISTINCT a location with three matching runways
// would be listed three times. A location with no usable runway does not appear.
QStringList LocationStore::flyableNamesInArea(const QString &area, const SqlCondition &destcriteria)
{
    const QString sql = QStringLiteral("SELECT DISTINCT Locations.Name FROM Locations"
                                       " INNER JOIN Runways ON Locations.locid = Runways.LocID"
                                       " WHERE Locations.area = ? AND Locations.active <> 0"
                                       " AND %1")
                            .arg(ValidJoin);
    return firstColumn(withCondition(sql, destcriteria), QVariantList{area} + destcriteria.values);
}

std::optional<locationrecord> LocationStore::locationByAreaAndName(const QString &area,
                                                                   const QString &name)
{
    return oneLocation(
        QStringLiteral(
            "SELECT %1 FROM Locations WHERE area = ? AND Name = ? AND active <> 0 AND %2")
            .arg(locationFields(), ValidLocation),
        {area, name});
}

// Asks neither for active nor for the usable-row condition, so an inactive or damaged row that
// already holds this area and name is found as well.
std::optional<int> LocationStore::locationIdByAreaAndName(const QString &area, const QString &name)
{
    QSqlQuery query(database());
    if (!run(query, QStringLiteral("SELECT locid FROM Locations WHERE area = ? AND Name = ?"),
             {area, name}) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

// Unlike the lookup by area and name, this one also returns inactive locations.
std::optional<locationrecord> LocationStore::locationById(int locid)
{
    return oneLocation(QStringLiteral("SELECT %1 FROM Locations WHERE locid = ? AND %2")
                           .arg(locationFields(), ValidLocation),
                       {locid});
}

QStringList LocationStore::runwaysOfLocation(int locid, const SqlCondition &runwaycriteria)
{
    const QString sql =
        QStringLiteral("SELECT runway FROM Runways WHERE LocID = ? AND %1").arg(ValidRunway);
    return firstColumn(withCondition(sql, runwaycriteria),
                       QVariantList{locid} + runwaycriteria.values);
}

// A failed statement gives nothing, whereas a store without usable runways gives an empty map. A
// location missing from the map has a count of zero.
std::optional<std::unordered_map<int, int>> LocationStore::runwayCountsByLocation()
{
    QSqlQuery query(database());
    if (!run(query,
             QStringLiteral("SELECT LocID, COUNT(*) FROM Runways WHERE %1 GROUP BY LocID")
                 .arg(ValidRunway),
             {}))
        return std::nullopt;
    std::unordered_map<int, int> counts;
    while (query.next())
        counts[query.value(0).toInt()] = query.value(1).toInt();
    return counts;
}

std::optional<runwayrecord> LocationStore::runwayByLocationAndDesignator(int locid,
                                                                         const QString &runway)
{
    QSqlQuery query(database());
    if (!run(query,
             QStringLiteral("SELECT %1 FROM Runways WHERE LocID = ? AND runway = ? AND %2")
                 .arg(runwayFields(), ValidRunway),
             {locid, runway}) ||
        !query.next())
        return std::nullopt;
    return runwayAt(query);
}

// Applies the same join and conditions as flyableNamesInArea(), narrowed to one name; one matching
// runway is enough. A failed statement also gives false, with its reason in lastError().
bool LocationStore::flyableLocationCheck(const QString &area, const QString &name,
                                         const SqlCondition &destcriteria)
{
    const QString sql =
        QStringLiteral(
            "SELECT Locations.area, Locations.Name FROM Locations"
            " INNER JOIN Runways ON Locations.locid = Runways.LocID"
            " WHERE Locations.area = ? AND Locations.Name = ? AND Locations.active <> 0 AND %1")
            .arg(ValidJoin);
    return !firstColumn(withCondition(sql, destcriteria),
                        QVariantList{area, name} + destcriteria.values)
                .isEmpty();
}

std::optional<DamagedRows> LocationStore::damagedRows()
{
    QSqlQuery query(database());
    DamagedRows damaged;
    // Each entry pairs a table with its rules and the counter to fill, so the loop writes straight
    // into damaged. If either count fails, nothing is returned rather than half a result.
    for (const auto &[table, rules, count] :
         {std::tuple{QStringLiteral("Locations"), &UsableRows::locations(), &damaged.locations},
          std::tuple{QStringLiteral("Runways"), &UsableRows::runways(), &damaged.runways}}) {
        if (!run(query,
                 QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                     .arg(table, rules->damagedCondition()),
                 {}) ||
            !query.next())
            return std::nullopt;
        *count = query.value(0).toInt();
    }
    return damaged;
}

// One damaged location and three runways read "1 location and 3 runways"; a table with no damage
// is not mentioned.
QString damagedRowsMessage(const DamagedRows &damaged, const QString &path)
{
    if (damaged.locations == 0 && damaged.runways == 0)
        return {};
    const auto rows = [](int count, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
    };
    QStringList parts;
    if (damaged.locations > 0)
        parts << rows(damaged.locations, "location", "locations");
    if (damaged.runways > 0)
        parts << rows(damaged.runways, "runway", "runways");
    // Both texts go in through a single arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("The location database %1 holds %2 with values outside their range"
                          " (a position, hemisphere letter, length, heading or elevation that"
                          " cannot be right, or an area or name longer than any list can"
                          " show). They are left out of every list.")
        .arg(QDir::toNativeSeparators(path), parts.join(QStringLiteral(" and ")));
}
