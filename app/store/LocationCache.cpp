// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocationCache.h"

#include "LocationStore.h"
#include "SqliteStatement.h"
#include "UsableRows.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A row's values, each fetched once; the usable check's fields come first.
using RowValues = std::span<sqlite3_value *const>;

// Where a location read finds each field: the fields the usable check reads,
// each selected once, then the ones only the cache keeps, then (checked in SQL)
// SQLite's own answers for yes/no fields holding text.
struct LocationLayout
{
    int locid;
    int area;
    int Name;
    int latitude;  // the hemisphere letter, then degrees, minutes and hundredths
    int longitude; // the same
    int isairport;
    int hasfuel;
    int controltower;
    int active;
    int sqlAnswers; // isairport <> 0, isairport = 0, hasfuel <> 0
    int columns;

    static const LocationLayout &get()
    {
        static const LocationLayout layout = [] {
            const UsableRows &usable = UsableRows::locations();
            const int first = usable.fieldCount();
            return LocationLayout{usable.indexOf("locid"),
                                  usable.indexOf("area"),
                                  usable.indexOf("Name"),
                                  usable.indexOf("latreagon"),
                                  usable.indexOf("longreagon"),
                                  first,
                                  first + 1,
                                  first + 2,
                                  first + 3,
                                  first + 4,
                                  first + 7};
        }();
        return layout;
    }

    // The fields up to SQLite's answers.
    static QString fields()
    {
        return QStringLiteral("%1, isairport, hasfuel, controltower, active <> 0")
            .arg(UsableRows::locations().fields());
    }

    static QString select(bool checkInSql)
    {
        // Every row, with or without the condition: the damaged count takes in
        // the inactive rows too.
        return checkInSql
                   ? QStringLiteral("SELECT %1, isairport <> 0, isairport = 0, hasfuel <> 0"
                                    " FROM Locations WHERE active <> 0 AND %2 ORDER BY locid")
                         .arg(fields(), UsableRows::locations().condition(QString()))
                   : QStringLiteral("SELECT %1 FROM Locations ORDER BY locid").arg(fields());
    }

    // The rows of one id, bound as the first parameter.
    static QString selectPlace()
    {
        return QStringLiteral("SELECT %1 FROM Locations WHERE locid = ?1").arg(fields());
    }
};

// The runway fields the usable check reads, then the ones the cache keeps, in
// the store's order (which each place's runways keep in the cache).
QString runwaySelect(const QString &where)
{
    return QStringLiteral("SELECT %1, runwayils, runwaytype FROM Runways%2 ORDER BY rowid")
        .arg(UsableRows::runways().fields(), where);
}

// The location id a field names as SQL compares it with a whole number;
// nothing for an empty field, a fraction or a number no id can be.
std::optional<int> idNamed(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return std::nullopt;
    const double id = sqlite3_value_double(value);
    if (id != std::floor(id) || std::abs(id) > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(id);
}

// The cache angle of the hemisphere letter, degrees, minutes and hundredths
// from column first on: degrees over 57.3, negative when the letter is
// negativeLetter (negating before or after dividing gives the same double). A
// usable row's letter is a one-byte text, so it is compared as stored.
double cacheAngleAt(RowValues values, int first, char negativeLetter)
{
    const auto whole = [&](int column) { return valueInt(values[static_cast<size_t>(column)]); };
    const MinuteCoordinate c{QString(), whole(first + 1), whole(first + 2), whole(first + 3)};
    sqlite3_value *letter = values[static_cast<size_t>(first)];
    const bool negative = sqlite3_value_type(letter) == SQLITE_TEXT &&
                          sqlite3_value_bytes(letter) == 1 &&
                          sqlite3_value_text(letter)[0] == negativeLetter;
    return (negative ? -c.unsignedDegrees() : c.unsignedDegrees()) / DegreesPerRadian573;
}

// The text of a field that repeats from row to row, such as the area of places
// read in id order: the last row's text is shared while the stored bytes match.
class RepeatedText
{
public:
    const QString &at(sqlite3_value *value)
    {
        const std::optional<QLatin1StringView> ascii =
            sqlite3_value_type(value) == SQLITE_TEXT ? asciiText(value) : std::nullopt;
        if (ascii && m_known && *ascii == QLatin1StringView(m_bytes))
            return m_last;
        m_last = ascii ? QString(*ascii) : valueText(value);
        m_bytes = ascii ? QByteArray(ascii->data(), ascii->size()) : QByteArray();
        m_known = ascii.has_value();
        return m_last;
    }

private:
    QString m_last;
    QByteArray m_bytes; // its stored bytes, when m_known
    bool m_known = false;
};

// A yes/no field as the criteria search's conditions compare it with 0: SQLite
// answers that itself for a text, whose comparison hangs on the field's type.
struct YesNo
{
    bool nonZero = false; // field <> 0
    bool zero = false;    // field = 0
};

std::optional<YesNo> yesNoAt(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return YesNo{};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const bool zero = sqlite3_value_double(value) == 0;
        return YesNo{!zero, zero};
    }
    default:
        return std::nullopt;
    }
}

// A usable location row; nothing when a yes/no field is for SQLite to compare.
std::optional<CachedLocation> locationAt(RowValues values, bool checkInSql, RepeatedText &areas)
{
    const LocationLayout &at = LocationLayout::get();
    const auto value = [&](int column) { return values[static_cast<size_t>(column)]; };
    std::optional<YesNo> airport = yesNoAt(value(at.isairport));
    std::optional<YesNo> fuel = yesNoAt(value(at.hasfuel));
    if (checkInSql) {
        airport = YesNo{sqlite3_value_int(value(at.sqlAnswers)) != 0,
                        sqlite3_value_int(value(at.sqlAnswers + 1)) != 0};
        fuel = YesNo{sqlite3_value_int(value(at.sqlAnswers + 2)) != 0, false};
    }
    if (!airport || !fuel)
        return std::nullopt;
    CachedLocation row;
    row.locid = valueInt(value(at.locid));
    row.area = areas.at(value(at.area));
    row.Name = valueText(value(at.Name));
    row.latitude = cacheAngleAt(values, at.latitude, 'S');
    row.longitude = cacheAngleAt(values, at.longitude, 'W');
    sqlite3_value *isairport = value(at.isairport);
    row.isairport = sqlite3_value_type(isairport) == SQLITE_INTEGER
                        ? sqlite3_value_int64(isairport) != 0
                        : valueVariant(isairport).toBool();
    row.airportField = airport->nonZero;
    row.nonAirportField = airport->zero;
    row.fuelField = fuel->nonZero;
    row.controltower = valueSqlText(value(at.controltower));
    return row;
}

// How many rows the read steps through: SQLite counts a whole table from its
// pages without reading a row, where counting the active ones would read
// every row once more before the read itself.
std::optional<int> tableRows(const QSqlDatabase &db, QString *error)
{
    SqliteStatement statement(db, QStringLiteral("SELECT count(*) FROM Locations"));
    if (statement.next())
        return sqlite3_column_int(statement.handle(), 0);
    if (error)
        *error = statement.error();
    return std::nullopt;
}

// How many rows of table the rules find damaged, asked of SQLite.
std::optional<int> damagedInSql(const QSqlDatabase &db, const QString &table,
                                const UsableRows &rules, QString *error)
{
    SqliteStatement statement(
        db,
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, rules.damagedCondition()));
    if (statement.next())
        return sqlite3_column_int(statement.handle(), 0);
    if (error)
        *error = statement.error();
    return std::nullopt;
}

bool isActive(RowValues values)
{
    return sqlite3_value_int(values[static_cast<size_t>(LocationLayout::get().active)]) != 0;
}

// A location row as the load takes it: the check's verdict, a damaged row
// counted in damaged, and the cached row of a usable active place (unless a
// yes/no field leaves the row to SQLite after all).
RowVerdict takeLocation(RowValues values, bool checkInSql, DamagedTally &damaged,
                        RepeatedText &areas, std::optional<CachedLocation> &row)
{
    const RowVerdict verdict =
        checkInSql ? RowVerdict::Usable : UsableRows::locations().check(values);
    if (verdict == RowVerdict::Damaged)
        damaged.add(values[static_cast<size_t>(LocationLayout::get().locid)]);
    if (verdict != RowVerdict::Usable || !isActive(values))
        return verdict;
    row = locationAt(values, checkInSql, areas);
    return row ? verdict : RowVerdict::Unsure;
}

// A runway row's verdict, a damaged row counted in damaged.
RowVerdict judgeRunway(RowValues values, bool checkInSql, DamagedTally &damaged)
{
    const UsableRows &usable = UsableRows::runways();
    const RowVerdict verdict = checkInSql ? RowVerdict::Usable : usable.check(values);
    if (verdict == RowVerdict::Damaged)
        damaged.add(values[static_cast<size_t>(usable.indexOf("LocID"))]);
    return verdict;
}

} // namespace

void DamagedTally::add(sqlite3_value *locid)
{
    ++count;
    if (const std::optional<int> id = idNamed(locid))
        ++byLocation[*id];
}

void DamagedTally::forget(int locid)
{
    if (const auto found = byLocation.find(locid); found != byLocation.end()) {
        count -= found->second;
        byLocation.erase(found);
    }
}

struct LocationCache::PlaceRead
{
    int locid = 0;
    std::optional<CachedLocation> row; // when the place is active and usable
    std::vector<CachedRunway> runways; // its usable runway rows, in the store's order
};

// With checkInSql the store leaves out the damaged rows and counts them,
// otherwise each row is checked here.
LocationCache::Read LocationCache::readLocations(const QSqlDatabase &db, bool checkInSql,
                                                 const std::function<void(int)> &rowRead,
                                                 QString *error)
{
    const LocationLayout &at = LocationLayout::get();
    SqliteStatement statement(db, LocationLayout::select(checkInSql));
    std::vector<sqlite3_value *> values(
        static_cast<size_t>(checkInSql ? at.columns : at.sqlAnswers));
    m_damagedLocations = {};
    RepeatedText areas;
    for (int read = 0; statement.next();) {
        statement.fetch(values);
        rowRead(++read);
        std::optional<CachedLocation> row;
        if (takeLocation(values, checkInSql, m_damagedLocations, areas, row) == RowVerdict::Unsure)
            return Read::Unsure;
        if (row)
            m_rows.push_back(std::move(*row));
    }
    if (!statement.error().isEmpty()) {
        if (error)
            *error = statement.error();
        return Read::Failed;
    }
    if (checkInSql) {
        const std::optional<int> count =
            damagedInSql(db, QStringLiteral("Locations"), UsableRows::locations(), error);
        if (!count)
            return Read::Failed;
        m_damagedLocations.count = *count;
    }
    return Read::Done;
}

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
    m_fromCopy = false;
    m_loadedStamp.reset();
    m_damagedLocations = {};
    m_damagedRunways = {};
    m_judgedHere = false;
    m_rows.clear();
    m_runways.clear();
    m_runwayTypes.clear();
}

int LocationCache::runwayTypeAt(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return -1;
    // The few types repeat on every row: an ASCII one is looked up undecoded.
    const std::optional<QLatin1StringView> ascii = asciiText(value);
    const QString decoded = ascii ? QString() : valueSqlText(value);
    const auto known = ascii ? std::find(m_runwayTypes.cbegin(), m_runwayTypes.cend(), *ascii)
                             : std::find(m_runwayTypes.cbegin(), m_runwayTypes.cend(), decoded);
    if (known != m_runwayTypes.cend())
        return static_cast<int>(known - m_runwayTypes.cbegin());
    m_runwayTypes.append(ascii ? QString(*ascii) : decoded);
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
                   : runwaySelect(QString());
    const int owner = checkInSql ? 0 : usable.indexOf("LocID");
    const int ils = checkInSql ? 1 : usable.fieldCount();
    SqliteStatement statement(db, sql);
    std::vector<sqlite3_value *> values(static_cast<size_t>(ils + 2));
    std::vector<std::pair<size_t, CachedRunway>> owned;
    m_damagedRunways = {};
    // The store keeps a place's runways together: its row is looked up once.
    int ownerId = 0;
    const CachedLocation *location = nullptr;
    while (statement.next()) {
        statement.fetch(values);
        const RowVerdict verdict = judgeRunway(values, checkInSql, m_damagedRunways);
        if (verdict == RowVerdict::Unsure) {
            m_runwayTypes.clear();
            m_judgedHere = false;
            return readRunways(db, true, error);
        }
        if (verdict != RowVerdict::Usable)
            continue;
        if (const int id = valueInt(values[size_t(owner)]); id != ownerId) {
            ownerId = id;
            location = locrow(id);
        }
        if (location)
            owned.emplace_back(location - m_rows.data(),
                               CachedRunway{valueSqlText(values[size_t(ils)]),
                                            runwayTypeAt(values[size_t(ils + 1)])});
    }
    if (!statement.error().isEmpty()) {
        if (error)
            *error = statement.error();
        return false;
    }
    if (checkInSql) {
        const std::optional<int> damaged =
            damagedInSql(db, QStringLiteral("Runways"), usable, error);
        if (!damaged)
            return false;
        m_damagedRunways.count = *damaged;
    }
    // Each location's rows side by side, in the store's order (which mostly
    // has them so already).
    const auto byLocation = [](const auto &a, const auto &b) { return a.first < b.first; };
    if (!std::is_sorted(owned.begin(), owned.end(), byLocation))
        std::stable_sort(owned.begin(), owned.end(), byLocation);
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
    const std::optional<int> count = tableRows(db, error);
    if (!count)
        return false;
    progress.setProgressValue(0);
    progress.setProgressRange(*count + 1);
    progress.showProgress();
    m_rows.reserve(static_cast<size_t>(*count));
    // Reading the store is the long part, so the bar follows the rows read;
    // it ends at the count of active places, which is the count of rows read
    // when every row is active.
    const auto rowRead = [&progress](int read) { progress.setProgressValue(read); };
    bool checkInSql = false;
    Read read = readLocations(db, checkInSql, rowRead, error);
    if (read == Read::Unsure) {
        m_rows.clear();
        checkInSql = true;
        read = readLocations(db, checkInSql, rowRead, error);
    }
    m_judgedHere = !checkInSql;
    // Locations only SQLite can judge have their runways joined there too.
    if (read == Read::Failed || !readRunways(db, checkInSql, error)) {
        clear();
        return false;
    }
    showLoaded(progress);
    return true;
}

void LocationCache::showLoaded(ProgressDisplay &progress) const
{
    progress.setProgressRange(activecount() + 1);
    progress.setProgressValue(activecount());
}

bool LocationCache::reloaddata(LocationStore &store, const ChangedPlaces &changed,
                               ProgressDisplay &progress, QString *error)
{
    if (changed.everything || !m_judgedHere)
        return loaddata(store, progress, error);
    const QSqlDatabase db = store.database();
    SqliteStatement places(db, LocationLayout::selectPlace());
    SqliteStatement runways(db, runwaySelect(QStringLiteral(" WHERE LocID = ?1")));
    progress.setProgressValue(0);
    progress.setProgressRange(static_cast<int>(changed.locids.size()) + 1);
    progress.showProgress();
    std::vector<PlaceRead> read; // ascending id, as the set holds them
    read.reserve(changed.locids.size());
    for (const int locid : changed.locids) {
        read.push_back({locid, {}, {}});
        switch (readPlace(places, runways, read.back(), error)) {
        case Read::Done:
            break;
        case Read::Unsure:
            return loaddata(store, progress, error);
        case Read::Failed:
            clear();
            return false;
        }
        progress.setProgressValue(static_cast<int>(read.size()));
    }
    mergePlaces(read);
    return true;
}

LocationCache::Read LocationCache::readPlace(SqliteStatement &places, SqliteStatement &runways,
                                             PlaceRead &place, QString *error)
{
    const auto failed = [error](const SqliteStatement &statement) {
        if (error)
            *error = statement.error();
        return Read::Failed;
    };
    m_damagedLocations.forget(place.locid);
    m_damagedRunways.forget(place.locid);
    if (!places.rebind(1, place.locid))
        return failed(places);
    std::vector<sqlite3_value *> values(static_cast<size_t>(LocationLayout::get().sqlAnswers));
    RepeatedText areas;
    while (places.next()) {
        places.fetch(values);
        if (takeLocation(values, false, m_damagedLocations, areas, place.row) == RowVerdict::Unsure)
            return Read::Unsure;
    }
    if (!places.error().isEmpty())
        return failed(places);

    if (!runways.rebind(1, place.locid))
        return failed(runways);
    const int ils = UsableRows::runways().fieldCount();
    values.resize(static_cast<size_t>(ils + 2));
    while (runways.next()) {
        runways.fetch(values);
        const RowVerdict verdict = judgeRunway(values, false, m_damagedRunways);
        if (verdict == RowVerdict::Unsure)
            return Read::Unsure;
        if (verdict == RowVerdict::Usable && place.row)
            place.runways.push_back(
                {valueSqlText(values[size_t(ils)]), runwayTypeAt(values[size_t(ils + 1)])});
    }
    return runways.error().isEmpty() ? Read::Done : failed(runways);
}

void LocationCache::mergePlaces(std::vector<PlaceRead> &places)
{
    std::vector<CachedLocation> rows;
    std::vector<CachedRunway> runways;
    rows.reserve(m_rows.size() + places.size());
    runways.reserve(m_runways.size());
    const auto take = [&](CachedLocation &row, auto first, auto last) {
        row.runwayCount = static_cast<int>(last - first);
        row.firstRunway = row.runwayCount > 0 ? static_cast<int>(runways.size()) : 0;
        runways.insert(runways.end(), std::make_move_iterator(first),
                       std::make_move_iterator(last));
        rows.push_back(std::move(row));
    };
    const auto takeRead = [&](PlaceRead &place) {
        if (place.row)
            take(*place.row, place.runways.begin(), place.runways.end());
    };
    auto next = places.begin();
    for (CachedLocation &row : m_rows) {
        for (; next != places.end() && next->locid < row.locid; ++next)
            takeRead(*next);
        if (next != places.end() && next->locid == row.locid)
            continue; // read again: taken in its turn
        const auto first = m_runways.begin() + row.firstRunway;
        take(row, first, first + row.runwayCount);
    }
    for (; next != places.end(); ++next)
        takeRead(*next);
    m_rows = std::move(rows);
    m_runways = std::move(runways);
}
