// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteStatement.h"

#include <QByteArray>
#include <QSqlDriver>

#include <sqlite3.h>

sqlite3 *sqliteConnection(const QSqlDatabase &db, QString *error)
{
    const auto fail = [error](const QString &reason) -> sqlite3 * {
        if (error)
            *error = reason;
        return nullptr;
    };
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return fail(QStringLiteral("The store's connection is not an SQLite connection."));
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return fail(QStringLiteral("The store's connection is not open."));
    return connection;
}

SqliteStatement::SqliteStatement(const QSqlDatabase &db, const QString &sql)
    : m_connection(sqliteConnection(db, &m_error))
{
    if (!m_connection)
        return;
    if (sqlite3_prepare16_v2(m_connection, sql.utf16(), -1, &m_statement, nullptr) != SQLITE_OK)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_connection));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::next()
{
    if (!ok())
        return false;
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_connection));
    return false;
}

QString SqliteStatement::text(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_TEXT ? sqlText(column)
                                                                   : value(column).toString();
}

QString SqliteStatement::sqlText(int column) const
{
    const auto *units = static_cast<const QChar *>(sqlite3_column_text16(m_statement, column));
    return units ? QString(units, sqlite3_column_bytes16(m_statement, column) / 2) : QString();
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return text(column);
    }
}
