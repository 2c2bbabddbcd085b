// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocationSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Yes/no fields are stored as 0 and 1. SQLite matches column names without
// regard to case, as the program expects of its store.
const char *const TableStatements[] = {
    "CREATE TABLE Locations ("
    " locid INTEGER PRIMARY KEY,"
    " area TEXT NOT NULL,"
    " Name TEXT NOT NULL,"
    " latreagon TEXT, latdegrees INTEGER, latminutes INTEGER, latseconds INTEGER,"
    " longreagon TEXT, longdegrees INTEGER, longminutes INTEGER, longseconds INTEGER,"
    " elevation INTEGER,"
    " isairport INTEGER NOT NULL DEFAULT 0,"
    " active INTEGER NOT NULL DEFAULT 1,"
    " AddOn INTEGER NOT NULL DEFAULT 0,"
    " hasfuel INTEGER NOT NULL DEFAULT 0,"
    " controltower TEXT,"
    " airportvorndb TEXT)",
    "CREATE INDEX LocationsByArea ON Locations (area, Name)",
    "CREATE TABLE Runways ("
    " LocID INTEGER NOT NULL,"
    " runway TEXT NOT NULL,"
    " runwaylength INTEGER,"
    " runwaytype TEXT,"
    " runwayheading INTEGER,"
    " runwayils TEXT,"
    " latreagon TEXT, latdegrees INTEGER, latminutes INTEGER, latseconds INTEGER,"
    " longreagon TEXT, longdegrees INTEGER, longminutes INTEGER, longseconds INTEGER,"
    " elevation INTEGER,"
    " Runwaylatreal REAL, Runwaylongreal REAL,"
    " Runwayviewlat REAL, Runwayviewlong REAL)",
    "CREATE INDEX RunwaysByLocation ON Runways (LocID, runway)",
    "CREATE TABLE Locnumber (Highestlocid INTEGER NOT NULL)",
    "INSERT INTO Locnumber (Highestlocid) VALUES (0)",
};

// The position fields that both large tables have; expectedTables appends them to each table's own
// list. The list is built during the program's static initialisation, so hasLocationTables must
// not be called from another file's static initialiser, which may run earlier.
const QStringList CoordinateFields = {
    QStringLiteral("latreagon"),   QStringLiteral("latdegrees"),  QStringLiteral("latminutes"),
    QStringLiteral("latseconds"),  QStringLiteral("longreagon"),  QStringLiteral("longdegrees"),
    QStringLiteral("longminutes"), QStringLiteral("longseconds"), QStringLiteral("elevation"),
};

struct TableFields
{
    QString table;
    QStringList fields;
};

// Repeats by hand the column names of TableStatements: 9 + 9 = 18 for Locations and 10 + 9 = 19
// for Runways. A column added only there goes unchecked, and a name added only here makes
// hasLocationTables refuse a store that createLocationTables has just made.
QList<TableFields> expectedTables()
{
    return {
        {QStringLiteral("Locations"),
         QStringList{QStringLiteral("locid"), QStringLiteral("area"), QStringLiteral("Name"),
                     QStringLiteral("isairport"), QStringLiteral("active"), QStringLiteral("AddOn"),
                     QStringLiteral("hasfuel"), QStringLiteral("controltower"),
                     QStringLiteral("airportvorndb")} +
             CoordinateFields},
        {QStringLiteral("Runways"),
         QStringList{QStringLiteral("LocID"), QStringLiteral("runway"),
                     QStringLiteral("runwaylength"), QStringLiteral("runwaytype"),
                     QStringLiteral("runwayheading"), QStringLiteral("runwayils"),
                     QStringLiteral("Runwaylatreal"), QStringLiteral("Runwaylongreal"),
                     QStringLiteral("Runwayviewlat"), QStringLiteral("Runwayviewlong")} +
             CoordinateFields},
        {QStringLiteral("Locnumber"), QStringList{QStringLiteral("Highestlocid")}},
    };
}

// Ignores case, so a column called NAME satisfies Name; a record without fields satisfies nothing.
bool hasField(const QSqlRecord &record, const QString &field)
{
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// Runs the statements in array order, which matters: an index needs its table, and the INSERT
// needs Locnumber. No transaction is opened here, so after a failure the tables already made stay
// unless the caller rolls back. A second run on the same database fails at the first statement,
// since that table then exists.
bool createLocationTables(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    for (const char *statement : TableStatements) {
        if (!query.exec(QString::fromLatin1(statement))) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// Stops at the first thing missing, so error names one table or one field even when several are
// absent. Additional tables and fields are accepted, and neither column types nor the row in
// Locnumber are looked at.
bool hasLocationTables(const QSqlDatabase &db, QString *error)
{
    const QStringList tables = db.tables();
    for (const TableFields &expected : expectedTables()) {
        if (!tables.contains(expected.table, Qt::CaseInsensitive)) {
            if (error)
                *error = QStringLiteral("The table %1 is missing.").arg(expected.table);
            return false;
        }
        const QSqlRecord record = db.record(expected.table);
        for (const QString &field : expected.fields) {
            if (!hasField(record, field)) {
                if (error)
                    *error =
                        QStringLiteral("The table %1 has no field %2.").arg(expected.table, field);
                return false;
            }
        }
    }
    return true;
}
