// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocationCache.h"

#include "LocationStore.h"
#include "SqliteStatement.h"
#include "UsableRows.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

// The cache angle: degrees over 57.3 (negating before or after dividing gives the
// same double).
double cacheAngle(const MinuteCoordinate &c, const QString &negativeLetter)
{
    return c.signedDegrees(negativeLetter) / DegreesPerRadian573;
}

enum class Read
{
    Done,
    Unsure, // a row only SQLite can judge: read again with the condition in SQL
    Failed
};

// An id as QSqlQuery would read it into an int.
int idAt(const SqliteStatement &statement, int column)
{
    return sqlite3_column_type(statement.handle(), column) == SQLITE_INTEGER
               ? sqlite3_column_int(statement.handle(), column)
               : statement.value(column).toInt();
}

MinuteCoordinate coordinateAt(const SqliteStatement &statement, int first)
{
    const auto whole = [&](int column) { return idAt(statement, column); };
    return {statement.text(first), whole(first + 1), whole(first + 2), whole(first + 3)};
}

const char *const LocationColumns =
    "locid, area, Name, latreagon, latdegrees, latminutes, latseconds, longreagon, longdegrees,"
    " longminutes, longseconds, isairport, isairport <> 0, isairport = 0, hasfuel <> 0,"
    " controltower";
const int LocationChecksFrom = 16;

CachedLocation locationAt(const SqliteStatement &statement)
{
    sqlite3_stmt *s = statement.handle();
    CachedLocation row;
    row.locid = idAt(statement, 0);
    row.area = statement.text(1);
    row.Name = statement.text(2);
    row.latitude = cacheAngle(coordinateAt(statement, 3), hemisphere::South);
    row.longitude = cacheAngle(coordinateAt(statement, 7), hemisphere::West);
    row.isairport = sqlite3_column_type(s, 11) == SQLITE_INTEGER ? sqlite3_column_int64(s, 11) != 0
                                                                 : statement.value(11).toBool();
    row.airportField = sqlite3_column_int(s, 12) != 0;
    row.nonAirportField = sqlite3_column_int(s, 13) != 0;
    row.fuelField = sqlite3_column_int(s, 14) != 0;
    row.controltower = statement.sqlText(15);
    return row;
}

// The active locations in ascending id; with checkInSql the store leaves out the
// damaged rows, otherwise each row is checked here.
// How many active rows the read steps through.
std::optional<int> activeRows(const QSqlDatabase &db, QString *error)
{
    SqliteStatement statement(db,
                              QStringLiteral("SELECT count(*) FROM Locations WHERE active <> 0"));
    if (statement.next())
        return sqlite3_column_int(statement.handle(), 0);
    if (error)
        *error = statement.error();
    return std::nullopt;
}

// rowRead hears the count of rows read so far after each row.
Read readLocations(const QSqlDatabase &db, bool checkInSql, std::vector<CachedLocation> &rows,
                   const std::function<void(int)> &rowRead, QString *error)
{
    const UsableRows &usable = UsableRows::locations();
    SqliteStatement statement(
        db,
        QStringLiteral("SELECT %1, %2 FROM Locations WHERE active <> 0%3 ORDER BY locid")
            .arg(QLatin1String(LocationColumns), usable.fields(),
                 checkInSql ? QStringLiteral(" AND ") + usable.condition(QString()) : QString()));
    for (int read = 1; statement.next(); ++read) {
        rowRead(read);
        const RowVerdict verdict =
            checkInSql ? RowVerdict::Usable : usable.check(statement.handle(), LocationChecksFrom);
        if (verdict == RowVerdict::Unsure)
            return Read::Unsure;
        if (verdict == RowVerdict::Usable)
            rows.push_back(locationAt(statement));
    }
    if (!statement.error().isEmpty()) {
        if (error)
            *error = statement.error();
        return Read::Failed;
    }
    return Read::Done;
}

} // namespace

const CachedLocation *LocationCache::locrow(int locid) const
{
    const auto found =
        std::lower_bound(m_rows.begin(), m_rows.end(), locid,
                         [](const CachedLocation &row, int id) { return row.locid < id; });
    return found != m_rows.end() && found->locid == locid ? &*found : nullptr;
}

QStringList LocationCache::areas(const std::function<bool(const CachedLocation &)> &keep) const
{
    QStringList areas;
    QSet<QString> seen;
    for (const CachedLocation &row : m_rows) {
        if ((!keep || keep(row)) && !seen.contains(row.area)) {
            seen.insert(row.area);
            areas.append(row.area);
        }
    }
    return areas;
}

std::span<const CachedRunway> LocationCache::runwaysOf(const CachedLocation &row) const
{
    return std::span(m_runways).subspan(static_cast<size_t>(row.firstRunway),
                                        static_cast<size_t>(row.runwayCount));
}

void LocationCache::clear()
{
    m_rows.clear();
    m_runways.clear();
    m_runwayTypes.clear();
}

int LocationCache::runwayTypeAt(const SqliteStatement &statement, int column)
{
    const auto *units =
        static_cast<const QChar *>(sqlite3_column_text16(statement.handle(), column));
    if (!units)
        return -1;
    const QStringView type(units, sqlite3_column_bytes16(statement.handle(), column) / 2);
    const auto known = std::find(m_runwayTypes.cbegin(), m_runwayTypes.cend(), type);
    if (known != m_runwayTypes.cend())
        return static_cast<int>(known - m_runwayTypes.cbegin());
    m_runwayTypes.append(type.toString());
    return static_cast<int>(m_runwayTypes.size() - 1);
}

bool LocationCache::readRunways(const QSqlDatabase &db, bool checkInSql, QString *error)
{
    const UsableRows &usable = UsableRows::runways();
    // Checked in SQL, the join itself decides which location a runway belongs to.
    const QString sql =
        checkInSql ? QStringLiteral("SELECT Locations.locid, Runways.runwayils, Runways.runwaytype"
                                    " FROM Locations INNER JOIN Runways"
                                    " ON Locations.locid = Runways.LocID"
                                    " WHERE Locations.active <> 0 AND %1 AND %2")
                         .arg(UsableRows::locations().condition(QStringLiteral("Locations.")),
                              usable.condition(QStringLiteral("Runways.")))
                   : QStringLiteral("SELECT LocID, runwayils, runwaytype, %1 FROM Runways")
                         .arg(usable.fields());
    SqliteStatement statement(db, sql);
    std::vector<std::pair<size_t, CachedRunway>> owned;
    while (statement.next()) {
        const RowVerdict verdict =
            checkInSql ? RowVerdict::Usable : usable.check(statement.handle(), 3);
        if (verdict == RowVerdict::Unsure) {
            m_runwayTypes.clear();
            return readRunways(db, true, error);
        }
        const CachedLocation *owner = locrow(idAt(statement, 0));
        if (verdict == RowVerdict::Usable && owner)
            owned.emplace_back(owner - m_rows.data(),
                               CachedRunway{statement.sqlText(1), runwayTypeAt(statement, 2)});
    }
    if (!statement.error().isEmpty()) {
        if (error)
            *error = statement.error();
        return false;
    }
    // Each location's rows side by side, in the store's order.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_runways.reserve(owned.size());
    for (auto &[index, runway] : owned) {
        CachedLocation &row = m_rows[index];
        if (row.runwayCount++ == 0)
            row.firstRunway = static_cast<int>(m_runways.size());
        m_runways.push_back(std::move(runway));
    }
    return true;
}

bool LocationCache::loaddata(LocationStore &store, ProgressDisplay &progress, QString *error)
{
    clear();
    const QSqlDatabase db = store.database();
    const std::optional<int> count = activeRows(db, error);
    if (!count)
        return false;
    progress.setProgressValue(0);
    progress.setProgressRange(*count + 1);
    progress.showProgress();
    // Reading the store is the long part, so the bar follows the rows read.
    const auto rowRead = [&progress](int read) { progress.setProgressValue(read); };
    bool checkInSql = false;
    Read read = readLocations(db, checkInSql, m_rows, rowRead, error);
    if (read == Read::Unsure) {
        m_rows.clear();
        checkInSql = true;
        read = readLocations(db, checkInSql, m_rows, rowRead, error);
    }
    // Locations only SQLite can judge have their runways joined there too.
    if (read == Read::Failed || !readRunways(db, checkInSql, error)) {
        clear();
        return false;
    }
    return true;
}
