// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaintenanceStore.h"

#include "store/LocationStore.h"
#include "store/StoreRows.h"
#include "store/StoreStamp.h"
#include "storefile/LocationSchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Reads and edits the Locations, Runways and Locnumber tables of one SQLite store over a
// connection of its own, whose counted name keeps two objects apart in Qt's process-wide list.
// open must succeed before anything is read or saved; it also marks the store's version, which
// changedElsewhere compares later. Saves and deletes are handed as steps to inTransaction, which
// commits just when they report Saved and otherwise undoes them all. The write steps check their
// rules first, write, and then look at the stored row once more. Failed saves leave their reason
// in m_lastError.
QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("navoria-maintenance-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A typed null is bound as SQL NULL, so a missing number stays distinct from 0.
QVariant optionalValue(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

// Empty text is stored as NULL, so the table does not hold two forms of "nothing entered".
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The order must match the columns letter, degrees, minutes, seconds. The hundredths of a minute
// go into the column named for seconds.
QVariantList coordinateValues(const MinuteCoordinate &c)
{
    return {c.letter, c.degrees, c.minutes, c.hundredths};
}

// Binds values in order and runs the statement; the query keeps its error.
bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // Preparing drops the previous statement and its values, which lets a single query object
    // serve all steps of a save.
    if (!query.prepare(sql))
        return false;
    // Values are matched to the question marks by position alone, so a list in the wrong order
    // would be stored in the wrong columns without an error.
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// A transaction that takes the store's write lock at once (so that what it
// reads cannot change before it writes) and is rolled back unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(const QSqlDatabase &db)
        : m_db(db)
    {
        // Written out because QSqlDatabase::transaction sends a plain BEGIN, with which SQLite
        // takes the write lock no earlier than the first write.
        QSqlQuery begin(m_db);
        m_open = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_open)
            m_error = begin.lastError().text();
    }
    ~WriteTransaction()
    {
        // False after a failed begin and after a commit, so a rollback is sent just when a
        // transaction is really open.
        if (m_open)
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    }
    // A copy would send a second rollback from its own destructor.
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    // When the commit fails, for example because another connection is still reading, m_open stays
    // true and the destructor rolls the work back.
    bool commit()
    {
        QSqlQuery end(m_db);
        if (!end.exec(QStringLiteral("COMMIT"))) {
            m_error = end.lastError().text();
            return false;
        }
        m_open = false;
        return true;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_error;
};

// The first value of the statement's first row, or nothing when it fails.
std::optional<QVariant> firstValue(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!runBound(query, sql, values) || !query.next())
        return std::nullopt;
    const QVariant value = query.value(0);
    // Ends the SELECT, so it is not still active when the query is reused or the transaction
    // closes. The value has to be copied out before this, because finishing discards the result.
    query.finish();
    return value;
}

} // namespace

MaintenanceStore::MaintenanceStore()
    : m_connectionName(uniqueConnectionName())
{}

// Does nothing when open never got as far as adding the connection.
MaintenanceStore::~MaintenanceStore()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        // The false keeps Qt from opening the connection just to close it. The handle is a
        // temporary that is gone at the end of this line; removeDatabase warns when a handle is
        // still in use.
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// Returns false so that a bool method can record the reason and leave in one statement; the others
// ignore the result.
bool MaintenanceStore::fail(const QString &text)
{
    m_lastError = text;
    return false;
}

// May be called again for another file: the named connection is reused and closed before it is
// pointed elsewhere. The reason for a failure goes to error, not to m_lastError.
bool MaintenanceStore::open(const QString &path, QString *error, bool readOnly)
{
    m_path = path;
    m_lastError.clear();
    const QFileInfo file(path);
    // Checked first because SQLite, opened for writing, creates an empty database where there is
    // no file.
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
    // Set on both paths, because the connection is reused and would otherwise keep the read-only
    // option of an earlier open.
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    // Stays empty when the file cannot be opened at all, and that decides below whether the
    // driver's error or the text about the tables is given.
    QString missing;
    if (!db.open() || !hasLocationTables(db, &missing)) {
        if (error)
            *error = missing.isEmpty() ? db.lastError().text() : missing;
        db.close();
        return false;
    }
    // The mark and the stamp belong to the same moment of the store.
    const ReadTransaction reading(db);
    m_seenVersion = dataVersion();
    // Without a read transaction the stamp could come from a later moment than the mark, so none
    // is kept; changedSince then treats the store as changed.
    m_openedStamp = reading.isOpen() ? storeStamp(db) : std::nullopt;
    return true;
}

// Compares the stamp of data loaded earlier with the one taken at open, which catches changes made
// between the two. Dropping the mark makes the next changedElsewhere answer true. Call it after
// open, which sets both.
void MaintenanceStore::changedSince(const std::optional<QByteArray> &loadedStamp)
{
    // No stamp proves nothing unchanged; the first look then says changed.
    if (!loadedStamp || m_openedStamp != loadedStamp)
        m_seenVersion.reset();
}

// SQLite gives this number a meaning within one connection only, so it can be compared with an
// earlier reading from here but not with one from another connection or program.
std::optional<qint64> MaintenanceStore::dataVersion()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

bool MaintenanceStore::changedElsewhere()
{
    // The mark moves with every commit of another connection, never with this
    // connection's own.
    const std::optional<qint64> version = dataVersion();
    // An unreadable version counts as a change: reloading for nothing costs little, while missing
    // a change would leave old data on screen.
    const bool changed = !version || !m_seenVersion || *version != *m_seenVersion;
    // Stored on each call, so one change is reported once: with a mark of 3 and a version of 4 the
    // answer is true, and the next call compares 4 with 4.
    m_seenVersion = version;
    return changed;
}

// Goes from cheap checks of file and folder to a trial write, and stops at the first refusal. The
// reason is written as complete text for the user.
bool MaintenanceStore::checkWritable(QString *reason)
{
    const QString shown = QDir::toNativeSeparators(m_path);
    // Returns false, so each check can give its reason and leave in one step.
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
    const WriteTransaction probe(QSqlDatabase::database(m_connectionName, false));
    // Fails here when, for instance, another connection holds the write lock.
    if (!probe.isOpen())
        return refuse(probe.error());
    QSqlQuery write(QSqlDatabase::database(m_connectionName, false));
    // Setting the column to itself alters no value but still makes SQLite attempt a write. Nothing
    // commits the probe, so its destructor undoes it; the query is declared after the probe and is
    // therefore destroyed before that rollback.
    if (!write.exec(QStringLiteral("UPDATE Locnumber SET Highestlocid = Highestlocid")))
        return refuse(write.lastError().databaseText());
    return true;
}

// No value means the query failed; an empty list means there are no such places. The final locid
// in the sort keeps places with equal area and name in a fixed order.
std::optional<QList<int>> MaintenanceStore::locationIds(bool activeOnly)
{
    m_lastError.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // Set before the statement runs. The rows are read once from front to back, so Qt need not
    // keep them for moving back.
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

// No value has two causes, told apart by m_lastError: it holds text when the query failed and is
// empty when no place has this locid.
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

// The highest id handed out, which may lie above the highest one in use, because deleteLocation
// does not lower it.
std::optional<int> MaintenanceStore::highestLocId()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT Highestlocid FROM Locnumber")) || !query.next()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toInt();
}

// The areas come in no promised order, since the statement does not sort them.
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

// The rowid is read along with each row because saveRunway uses it to find the same row again.
// Sorting by it keeps the order steady between two reads.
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
        // Starts at column 1, because the rowid was put in front of the runway's own fields.
        stored.row = runwayAt(query, 1);
        rows.push_back(stored);
    }
    return rows;
}

// Gives a place without runways one row in Runways, recognisable by a blank name, length 0 and the
// type "--". It takes the place's own position.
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

// Derives the decimal columns from the place's coordinates, so both forms describe the same point.
// The view pair starts as a copy of the real pair.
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
    // The list must follow the column order of the INSERT: 6 values here, 8 for the two
    // coordinates and 5 after them make the 19 question marks.
    QVariantList values{r.LocID,
                        r.runway,
                        optionalValue(r.runwaylength),
                        r.runwaytype,
                        optionalValue(r.runwayheading),
                        textOrNull(r.runwayils)};
    // Both letters are needed. If either is empty, all 13 position columns become NULL together,
    // so no row is stored with half a position.
    const bool placed = !r.latitude.letter.isEmpty() && !r.longitude.letter.isEmpty();
    // An empty QVariant is bound as NULL.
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

// Runs the steps between taking the write lock and the commit. What they check therefore still
// holds when they write, and they need no clean-up of their own on failure.
MaintenanceStore::SaveOutcome
MaintenanceStore::inTransaction(const std::function<SaveOutcome(QSqlQuery &)> &steps)
{
    m_lastError.clear();
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    WriteTransaction transaction(db);
    if (!transaction.isOpen()) {
        fail(transaction.error());
        return SaveOutcome::Failed;
    }
    // Declared after the transaction, so it is destroyed before a rollback is sent.
    QSqlQuery query(db);
    const SaveOutcome outcome = steps(query);
    // Leaving here without a commit lets the transaction's destructor undo whatever the steps
    // wrote, also for refusals such as NameTaken.
    if (outcome != SaveOutcome::Saved)
        return outcome;
    if (!transaction.commit()) {
        fail(transaction.error());
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

// To be called right after the failing statement, while the query still holds that statement's
// error.
MaintenanceStore::SaveOutcome MaintenanceStore::failedAt(const QSqlQuery &query)
{
    fail(query.lastError().text());
    return SaveOutcome::Failed;
}

// When adding, row receives its new locid, and keeps it even if a later step refuses the save;
// another attempt with adding set works the id out afresh.
MaintenanceStore::SaveOutcome MaintenanceStore::saveLocation(locationrecord &row, bool adding)
{
    return inTransaction([&](QSqlQuery &query) { return writeLocation(query, row, adding); });
}

MaintenanceStore::SaveOutcome MaintenanceStore::writeLocation(QSqlQuery &query, locationrecord &row,
                                                              bool adding)
{
    // A new place takes the id after the highest ever handed out, and never
    // one in use even where the two drifted apart in a store edited elsewhere.
    const auto found = adding ? firstValue(query,
                                           QStringLiteral("SELECT MAX(IFNULL((SELECT Highestlocid"
                                                          " FROM Locnumber), 0), IFNULL((SELECT"
                                                          " MAX(locid) FROM Locations), 0)) + 1"),
                                           {})
                              : firstValue(query,
                                           QStringLiteral("SELECT COUNT(*) FROM Locations"
                                                          " WHERE locid = ?"),
                                           {row.locid});
    if (!found)
        return failedAt(query);
    // The value found has two meanings. When adding it is the new id: a Highestlocid of 12 and a
    // highest locid of 15 give 16. Otherwise it counts the rows with this locid, and 0 means the
    // place was deleted in the meantime.
    if (adding)
        row.locid = found->toInt();
    else if (found->toInt() == 0)
        return SaveOutcome::Vanished;
    // The place's own row is left out of the count, so saving it under an unchanged name is not
    // refused.
    const auto taken = firstValue(query,
                                  QStringLiteral("SELECT COUNT(*) FROM Locations"
                                                 " WHERE area = ? AND Name = ? AND locid <> ?"),
                                  {row.area, row.Name, row.locid});
    if (!taken)
        return failedAt(query);
    if (taken->toInt() > 0)
        return SaveOutcome::NameTaken;
    const auto runways = firstValue(
        query, QStringLiteral("SELECT COUNT(*) FROM Runways WHERE LocID = ?"), {row.locid});
    if (!runways)
        return failedAt(query);
    // Keeps the rule that a saved place has at least one runway row. An airport must bring real
    // ones, but writeRunway wants the place to exist first, so a new airport is saved as an
    // ordinary place, which gets the placeholder, before its runways and the airport flag can
    // follow.
    if (runways->toInt() == 0) {
        if (row.isairport)
            return SaveOutcome::AirportWithoutRunways;
        if (!insertRunway(query, placeholderRunway(row)))
            return failedAt(query);
    }
    // One list of 16 values serves both statements, with locid last: it fills a column in the
    // INSERT and the WHERE in the UPDATE. AddOn is set to 0 for a new place and left as it is in
    // an existing one.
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
        return failedAt(query);
    // Raised in the same transaction as the new row, so an attempt that is rolled back uses up no
    // id.
    if (adding &&
        !runBound(query, QStringLiteral("UPDATE Locnumber SET Highestlocid = ?"), {row.locid}))
        return failedAt(query);
    // Runs before the commit, so a row that fails this look is rolled back and not left in the
    // store.
    if (!storedRowUsable(query, QStringLiteral("Locations"), usableLocationCondition(QString()),
                         QStringLiteral("locid"), row.locid))
        return SaveOutcome::Failed;
    return SaveOutcome::Saved;
}

// The lists leave out a row whose values are out of range. The screen checks
// each field before saving; this last look at the written row makes sure the
// two agree, so a save never turns a place into a damaged one.
bool MaintenanceStore::storedRowUsable(QSqlQuery &query, const QString &table,
                                       const QString &condition, const QString &key, qint64 value)
{
    // IFNULL turns a condition that comes out as NULL, as a comparison with a missing value does,
    // into a plain no. Table, key and condition become part of the SQL text and must be fixed
    // program text; the value alone is bound.
    const auto usable =
        firstValue(query,
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND IFNULL(%3, 0)")
                       .arg(table, key, condition),
                   {value});
    if (!usable)
        return fail(query.lastError().text());
    if (usable->toInt() == 0)
        return fail(QStringLiteral("A value of this record is outside the range the database keeps"
                                   " to, so it would be left out of every list."));
    return true;
}

// Place and runways go together or not at all. A locid that is not there also gives true, because
// deleting no rows is no error. Locnumber is left alone, so the id of a deleted place is not
// handed out again.
bool MaintenanceStore::deleteLocation(int locid)
{
    return inTransaction([&](QSqlQuery &query) {
               if (!runBound(query, QStringLiteral("DELETE FROM Runways WHERE LocID = ?"),
                             {locid}) ||
                   !runBound(query, QStringLiteral("DELETE FROM Locations WHERE locid = ?"),
                             {locid}))
                   return failedAt(query);
               return SaveOutcome::Saved;
           }) == SaveOutcome::Saved;
}

MaintenanceStore::SaveOutcome MaintenanceStore::saveRunway(StoredRunway &runway)
{
    // A copy, because the write may be rolled back after the INSERT has given it a number. The
    // caller's record then keeps 0, and a second attempt inserts again instead of updating a row
    // that does not exist.
    qint64 rowid = runway.rowid;
    const SaveOutcome outcome =
        inTransaction([&](QSqlQuery &query) { return writeRunway(query, runway.row, rowid); });
    if (outcome == SaveOutcome::Saved)
        runway.rowid = rowid;
    return outcome;
}

MaintenanceStore::SaveOutcome MaintenanceStore::writeRunway(QSqlQuery &query, const runwayrecord &r,
                                                            qint64 &rowid)
{
    // A runway row is never written for a place that is no longer there.
    const auto owner = firstValue(
        query, QStringLiteral("SELECT COUNT(*) FROM Locations WHERE locid = ?"), {r.LocID});
    if (!owner)
        return failedAt(query);
    if (owner->toInt() == 0)
        return SaveOutcome::Vanished;
    // 0 marks a runway that has not been stored yet.
    if (rowid == 0) {
        if (!insertRunway(query, r))
            return failedAt(query);
        rowid = query.lastInsertId().toLongLong();
    } else {
        // Leaves the position columns as they are. Asking for LocID as well keeps the update from
        // hitting another place's runway if the rowid has since been given to a new row.
        if (!runBound(query,
                      QStringLiteral("UPDATE Runways SET runway = ?, runwaylength = ?,"
                                     " runwaytype = ?, runwayheading = ?, runwayils = ?"
                                     " WHERE rowid = ? AND LocID = ?"),
                      {r.runway, optionalValue(r.runwaylength), r.runwaytype,
                       optionalValue(r.runwayheading), textOrNull(r.runwayils), rowid, r.LocID}))
            return failedAt(query);
        // SQLite counts the rows matched, even when the new values equal the old ones, so 0 means
        // that the runway is gone and not that nothing was altered.
        if (query.numRowsAffected() == 0)
            return SaveOutcome::Vanished;
    }
    // By now rowid names the stored row in both cases, the new number after an INSERT or the one
    // passed in.
    if (!storedRowUsable(query, QStringLiteral("Runways"), usableRunwayCondition(QString()),
                         QStringLiteral("rowid"), rowid))
        return SaveOutcome::Failed;
    return SaveOutcome::Saved;
}
