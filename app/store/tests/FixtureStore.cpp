// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureStore.h"

#include "nav/Coordinates.h"
#include "store/LocationCache.h"
#include "storefile/LocationSchema.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace {

// A row for Locations, with its coordinates already split into the letter and whole numbers the
// table stores. A Runway below gives signed degrees instead, and writeRows derives these parts.
struct Place
{
    int locid;
    const char *area;
    const char *name;
    const char *latLetter;
    // The last number counts hundredths of a minute, though its column is called latseconds: 51,
    // 28, 50 is 51 degrees 28.50 minutes, or 51.475 degrees.
    int latDegrees, latMinutes, latHundredths;
    const char *lonLetter;
    int lonDegrees, lonMinutes, lonHundredths;
    int elevation;
    bool isairport, active, hasfuel;
    const char *tower; // nullptr for an empty field
    const char *vor;
};

// A row for Runways; several may share the locid of one place.
struct Runway
{
    int locid;
    const char *designator;
    int length;
    const char *surface;
    int heading;
    // nullptr leaves the field NULL, as for the tower of a Place.
    const char *ils;
    // Signed degrees, south and west negative.
    double latitude, longitude;
    int elevation;
};

// The rows differ on purpose-relevant fields: place 3 is no airport and has no runway, place 4 is
// not active, and place 7 lies south and east. Ids 5 and 6 are absent, so an id is not a position
// in the list.
const Place Places[] = {
    {1, "England", "[London] Heathrow", "N", 51, 28, 50, "W", 0, 27, 50, 83, true, true, true,
     "118.500", "113.60"},
    {2, "England", "[Oxford] Kidlington", "N", 51, 50, 0, "W", 1, 19, 0, 270, true, true, false,
     nullptr, nullptr},
    {3, "England", "[Daventry] VOR", "N", 52, 10, 80, "W", 1, 6, 70, 700, false, true, false,
     nullptr, "116.40"},
    {4, "England", "[Bristol] Filton", "N", 51, 31, 0, "W", 2, 35, 0, 226, true, false, true,
     nullptr, nullptr},
    {7, "Australia - New South Wales", "[Sydney] Kingsford Smith", "S", 33, 56, 50, "E", 151, 10,
     61, 21, true, true, true, "120.500", nullptr},
};

// Each locid must be one from Places. Place 1 has two runways, and the ILS value 109.50 occurs at
// two different places.
const Runway Runways[] = {
    {1, "09L", 12799, "Asphalt", 90, "110.30", 51.4775, -0.4850, 79},
    {1, "27R", 12799, "Asphalt", 270, "109.50", 51.4777, -0.4333, 78},
    {2, "01", 4921, "Grass", 10, nullptr, 51.8300, -1.3200, 270},
    {4, "09", 8000, "Asphalt", 90, nullptr, 51.5200, -2.6000, 226},
    {7, "16R", 12999, "Asphalt", 155, "109.50", -33.9300, 151.1700, 21},
};

// A null QVariant is stored as NULL, whereas an empty string would be stored as a text;
// cacheContents shows the two differently.
QVariant textOrNull(const char *text)
{
    return text ? QVariant(QString::fromLatin1(text)) : QVariant(QMetaType(QMetaType::QString));
}

// The flag chooses only the pair of letters, the one for positive values first. For a longitude,
// -0.4850 is 29.10 minutes west.
MinuteCoordinate minutesOf(double value, bool latitude)
{
    return latitude
               ? MinuteCoordinate::fromSignedDegrees(value, hemisphere::North, hemisphere::South)
               : MinuteCoordinate::fromSignedDegrees(value, hemisphere::East, hemisphere::West);
}

// Values are bound by position, so they must come in the order of the question marks in sql.
bool exec(QSqlQuery &query, const char *sql, const QVariantList &values)
{
    query.prepare(QString::fromLatin1(sql));
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// Stops at the first row that fails and leaves it to the caller not to commit.
bool writeRows(QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const Place &p : Places) {
        // AddOn is a fixed 0 in the statement, so 18 columns take 17 bound values.
        if (!exec(query,
                  "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees, latminutes,"
                  " latseconds, longreagon, longdegrees, longminutes, longseconds, elevation,"
                  " isairport, active, AddOn, hasfuel, controltower, airportvorndb)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
                  {p.locid, QString::fromUtf8(p.area), QString::fromUtf8(p.name),
                   QString::fromLatin1(p.latLetter), p.latDegrees, p.latMinutes, p.latHundredths,
                   QString::fromLatin1(p.lonLetter), p.lonDegrees, p.lonMinutes, p.lonHundredths,
                   p.elevation, p.isairport, p.active, p.hasfuel, textOrNull(p.tower),
                   textOrNull(p.vor)}))
            return false;
    }
    for (const Runway &r : Runways) {
        // The letter and minute fields come from the same numbers as the real fields written
        // below, so the two forms of a position agree to within the rounding to hundredths of a
        // minute.
        const MinuteCoordinate lat = minutesOf(r.latitude, true);
        const MinuteCoordinate lon = minutesOf(r.longitude, false);
        if (!exec(query,
                  "INSERT INTO Runways (LocID, runway, runwaylength, runwaytype, runwayheading,"
                  " runwayils, latreagon, latdegrees, latminutes, latseconds, longreagon,"
                  " longdegrees, longminutes, longseconds, elevation, Runwaylatreal,"
                  " Runwaylongreal, Runwayviewlat, Runwayviewlong)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {r.locid, QString::fromLatin1(r.designator), r.length,
                   QString::fromLatin1(r.surface), r.heading, textOrNull(r.ils), lat.letter,
                   lat.degrees, lat.minutes, lat.hundredths, lon.letter, lon.degrees, lon.minutes,
                   lon.hundredths, r.elevation, r.latitude, r.longitude, r.latitude + 0.001,
                   r.longitude + 0.001}))
            return false;
    }
    // 10 lies above the highest id in Places, which is 7.
    return query.exec(QStringLiteral("UPDATE Locnumber SET Highestlocid = 10"));
}

} // namespace

// Runs one statement without bound values; a failure is printed with its SQL, so that a test that
// only checks the result still shows the cause.
bool execute(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Returns the path of the finished store, or an empty string when any step failed, which is what
// FixtureProgram::load tests for.
QString writeFixtureStore(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Locations.mdb"));
    // SQLite would open a file already there with its old tables and rows, so it goes first.
    QFile::remove(path);
    bool written = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-writer"));
        db.setDatabaseName(path);
        // The chain stops at the first step that fails, and the commit comes last, so tables and
        // rows are kept together or not at all.
        written = db.open() && db.transaction() && createLocationTables(db, nullptr) &&
                  writeRows(db) && db.commit();
        db.close();
    }
    // Qt wants no QSqlDatabase object left on a connection when it is removed, which is why db
    // lives in the block above. The fixed name is then free for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-writer"));
    return written ? path : QString();
}

// Writes a cache out as lines of text, in the cache's own order, so that two caches can be
// compared and a difference read directly.
QStringList cacheContents(const LocationCache &cache)
{
    // A null text differs from an empty one for the criteria search.
    const auto text = [](const QString &value) {
        return value.isNull() ? QStringLiteral("<null>")
                              : QLatin1Char('"') + value + QLatin1Char('"');
    };
    QStringList lines;
    for (const CachedLocation &row : cache.locationcache()) {
        // Seventeen significant digits tell any two different doubles apart, so even a coordinate
        // off in its last bit shows.
        QString line = QStringLiteral("%1 %2 %3 %4 %5 airport %6 fields %7%8%9 tower %10 runways")
                           .arg(row.locid)
                           .arg(row.latitude, 0, 'g', 17)
                           .arg(row.longitude, 0, 'g', 17)
                           .arg(text(row.area), text(row.Name))
                           .arg(row.isairport)
                           .arg(row.airportField)
                           .arg(row.nonAirportField)
                           .arg(row.fuelField)
                           .arg(text(row.controltower));
        // A runway holds its type as an index into runwayTypes(); a negative one means no type and
        // must not reach at().
        for (const CachedRunway &runway : cache.runwaysOf(row))
            line +=
                QStringLiteral(" [%1 %2]")
                    .arg(text(runway.runwayils),
                         runway.runwaytype < 0 ? QStringLiteral("<none>")
                                               : text(cache.runwayTypes().at(runway.runwaytype)));
        // Compares addresses, not contents: looking up the id must lead back to this very row, so
        // a second row with the same id would be marked.
        if (cache.locrow(row.locid) != &row)
            line += QStringLiteral(" (not its id's row)");
        lines << line;
    }
    lines << QStringLiteral("areas: ") + cache.areas().join(QStringLiteral(", "));
    lines << QStringLiteral("damaged: %1 locations, %2 runways")
                 .arg(cache.damagedRows().locations)
                 .arg(cache.damagedRows().runways);
    return lines;
}
