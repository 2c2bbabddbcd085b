// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading rows straight from SQLite under a Qt connection, for the few reads
// where converting every value through QSqlQuery would cost more than the read.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection under an open Qt connection, or nullptr with a sentence
// in error.
sqlite3 *sqliteConnection(const QSqlDatabase &db, QString *error);

class SqliteStatement
{
public:
    // Prepares sql (fixed text, nothing to bind) on db's connection; ok() says
    // whether that worked and error() why not.
    SqliteStatement(const QSqlDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool ok() const { return m_statement && m_error.isEmpty(); }
    QString error() const { return m_error; }
    sqlite3_stmt *handle() const { return m_statement; }

    // Moves to the next row: false at the end or on a failure (then error() says why).
    bool next();

    // A column as text, exactly as QSqlQuery reads it into a QString.
    QString text(int column) const;
    // A column as QSqlQuery reads it.
    QVariant value(int column) const;
    // A column as a function called from SQL sees it as text: the value
    // written out, or a null text for an empty field.
    QString sqlText(int column) const;

private:
    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
};
