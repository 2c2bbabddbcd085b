// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading rows straight from SQLite under a Qt connection, for the few reads
// where converting every value through QSqlQuery would cost more than the read.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// The SQLite connection under an open Qt connection, or nullptr with a sentence
// in error.
sqlite3 *sqliteConnection(const QSqlDatabase &db, QString *error);

class SqliteStatement
{
public:
    // Prepares sql (fixed text, whole numbers bound by rebind) on db's
    // connection; ok() says whether that worked and error() why not.
    SqliteStatement(const QSqlDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool ok() const { return m_statement && m_error.isEmpty(); }
    QString error() const { return m_error; }
    sqlite3_stmt *handle() const { return m_statement; }

    // Moves to the next row: false at the end or on a failure (then error() says why).
    bool next();

    // Starts the statement again from its first row with value bound to the
    // numbered parameter (?1 is 1); false with error() on a failure.
    bool rebind(int parameter, qint64 value);

    // The current row's first values.size() columns. Each column call takes the
    // connection's lock; taking a value apart afterwards does not, so a row is
    // fetched once and its values read as often as needed.
    void fetch(std::span<sqlite3_value *> values) const;

private:
    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
};

// A fetched value as QSqlQuery reads it into a QString.
QString valueText(sqlite3_value *value);
// A fetched value as QSqlQuery reads it.
QVariant valueVariant(sqlite3_value *value);
// A fetched value as a function called from SQL sees it as text: the value
// written out, or a null text for an empty field.
QString valueSqlText(sqlite3_value *value);
// A fetched value's text as it is stored, when it is ASCII (one character a
// byte); nothing for an empty field or other text.
std::optional<QLatin1StringView> asciiText(sqlite3_value *value);
// A fetched value as QSqlQuery would read it into an int.
int valueInt(sqlite3_value *value);
