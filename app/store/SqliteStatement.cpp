// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteStatement.h"

#include <QByteArray>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

// Runs statements through SQLite's own interface on the connection that Qt opened. A
// SqliteStatement prepares its text once, next() steps through the rows, and rebind() starts it
// over with another number. fetch() hands out pointers to the current row's values, which the free
// functions below turn into Qt types. Those pointers belong to the statement and last only until
// it is stepped, reset or destroyed.
sqlite3 *sqliteConnection(const QSqlDatabase &db, QString *error)
{
    const auto fail = [error](const QString &reason) -> sqlite3 * {
        if (error)
            *error = reason;
        return nullptr;
    };
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name has to match before the cast below, which reads the variant's storage as an
    // SQLite pointer.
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
    // Finalizing a null statement does nothing, so a failed preparation needs no check.
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::next()
{
    if (!ok())
        return false;
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    // Only a real failure sets the error, so after a false result an empty error() means the rows
    // ran out. Once set, it makes ok() false and stops later calls.
    if (step != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_connection));
    return false;
}

bool SqliteStatement::rebind(int parameter, qint64 value)
{
    if (!ok())
        return false;
    // A reset reports the last step's failure again, which next() has already taken.
    sqlite3_reset(m_statement);
    // SQLite refuses to bind while a statement is partway through its rows, hence the reset first.
    // Other parameters keep their values across it.
    if (sqlite3_bind_int64(m_statement, parameter, value) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_connection));
    return false;
}

// The span must not be longer than the statement's column list.
void SqliteStatement::fetch(std::span<sqlite3_value *> values) const
{
    for (size_t column = 0; column < values.size(); ++column)
        values[column] = sqlite3_column_value(m_statement, static_cast<int>(column));
}

QString valueText(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_TEXT ? valueSqlText(value)
                                                    : valueVariant(value).toString();
}

namespace {

// Whether no byte has its top bit set, looked at eight bytes at a time.
bool isAscii(const char *bytes, qsizetype size)
{
    quint64 bits = 0;
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, since the text need not be aligned for a
        // 64-bit read. Eleven bytes make one such word and three single bytes.
        std::memcpy(&word, bytes + at, sizeof word);
        bits |= word;
    }
    for (; at < size; ++at)
        bits |= static_cast<unsigned char>(bytes[at]);
    return (bits & 0x8080808080808080ULL) == 0;
}

} // namespace

std::optional<QLatin1StringView> asciiText(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!bytes)
        return std::nullopt;
    // The size is asked for after the text, so that it counts the UTF-8 bytes just produced. The
    // view returned points into SQLite's memory and copies nothing.
    const qsizetype size = sqlite3_value_bytes(value);
    return isAscii(bytes, size) ? std::optional(QLatin1StringView(bytes, size)) : std::nullopt;
}

QString valueSqlText(sqlite3_value *value)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return {};
    // Most texts are ASCII, which needs no decoding; SQLite decodes the rest,
    // as QSqlQuery would have it decode them.
    if (const std::optional<QLatin1StringView> ascii = asciiText(value))
        return *ascii;
    const auto *units = static_cast<const QChar *>(sqlite3_value_text16(value));
    // The size is in bytes and a QChar takes two, so "é" gives 2 bytes and a length of 1.
    return units ? QString(units, sqlite3_value_bytes16(value) / 2) : QString();
}

QVariant valueVariant(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    case SQLITE_NULL:
        // A null of type QString still answers isNull(), and reads as 0 or an empty text.
        return QVariant(QMetaType::fromType<QString>());
    default:
        // Only text arrives here, and valueText() passes text on to valueSqlText(), so the two
        // functions do not call each other endlessly.
        return valueText(value);
    }
}

// Values that are not integers go through QVariant for its rounding: 3.7 becomes 4, where SQLite's
// own conversion would cut it to 3.
int valueInt(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_INTEGER ? sqlite3_value_int(value)
                                                       : valueVariant(value).toInt();
}
