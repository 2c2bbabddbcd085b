// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maintenance screen's own connection to the location store: the list of
// locations it pages through, the runways of one place, and the edits, each of
// which runs in one transaction so a crash leaves the store as before or after.

#include "store/LocationRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

// A runway row with the key it is stored under, so that a shown row can be
// written back to the same place.
struct StoredRunway
{
    qint64 rowid = 0; // 0 for a row not yet saved
    runwayrecord row;
};

class MaintenanceStore
{
public:
    MaintenanceStore();
    ~MaintenanceStore();
    MaintenanceStore(const MaintenanceStore &) = delete;
    MaintenanceStore &operator=(const MaintenanceStore &) = delete;

    // Opens the store at path, writable unless readOnly, and checks its tables.
    bool open(const QString &path, QString *error, bool readOnly = false);
    QString path() const { return m_path; }
    // The database's own text for the last failure; empty after success.
    QString lastError() const { return m_lastError; }

    // True when edits can be saved; otherwise false with a sentence naming the
    // file, so the user learns of it before typing anything.
    bool checkWritable(QString *reason);

    // The ids of the locations, all or the active ones, by area, then name.
    std::optional<QList<int>> locationIds(bool activeOnly);
    std::optional<locationrecord> location(int locid);
    std::optional<int> highestLocId();
    // Whether another connection (another copy of the program) has written to
    // the store since the last call, or since the store was opened; true when
    // that cannot be told.
    bool changedElsewhere();
    // Counts what happened to the store before it was opened here, since it
    // had loadedStamp (StoreStamp.h): the first changedElsewhere() says true
    // when another program wrote in between, or when that cannot be told.
    void changedSince(const std::optional<QByteArray> &loadedStamp);
    // The distinct areas of the active locations.
    std::optional<QStringList> activeAreas();
    std::optional<std::vector<StoredRunway>> runways(int locid);

    enum class SaveOutcome
    {
        Saved,
        AirportWithoutRunways,
        NameTaken, // another location has the same area and name
        Vanished,  // the location (or the runway) was deleted since it was read
        Failed
    };
    // Saves a location: a new one is added under the next free id, which is set
    // in row.locid and stored as Highestlocid; an existing one is rewritten. A
    // place that owns no runway row gets a placeholder row, unless it is an
    // airport, which is refused. All in one transaction that holds the store's
    // write lock from the first check, so another copy of the program working on
    // the same file can neither take the same id nor delete the row in between.
    SaveOutcome saveLocation(locationrecord &row, bool adding);
    // Removes the location and every runway row of it, in one transaction.
    bool deleteLocation(int locid);
    // Adds the runway (rowid 0, which is then set) or rewrites the stored row;
    // Vanished when its location or the row itself is no longer there.
    SaveOutcome saveRunway(StoredRunway &runway);

    // The placeholder runway row every saved non-airport owns: no designator,
    // length 0, type "--", at the place's own position.
    static runwayrecord placeholderRunway(const locationrecord &place);
    // A runway without a surveyed position stands at its place's.
    static void placeAt(runwayrecord &runway, const locationrecord &place);

private:
    bool fail(const QString &text);
    SaveOutcome failedAt(const QSqlQuery &query);
    // Runs steps in one transaction that holds the write lock throughout and
    // commits only when they come out Saved.
    SaveOutcome inTransaction(const std::function<SaveOutcome(QSqlQuery &)> &steps);
    SaveOutcome writeLocation(QSqlQuery &query, locationrecord &row, bool adding);
    SaveOutcome writeRunway(QSqlQuery &query, const runwayrecord &runway, qint64 &rowid);
    bool storedRowUsable(QSqlQuery &query, const QString &table, const QString &condition,
                         const QString &key, qint64 value);
    std::optional<qint64> dataVersion();

    QString m_connectionName;
    std::optional<qint64> m_seenVersion;     // SQLite's mark of other connections' commits
    std::optional<QByteArray> m_openedStamp; // the store's stamp when opened
    QString m_path;
    QString m_lastError;
};
