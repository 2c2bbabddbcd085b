// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreStamp.h"

#include "SqliteStatement.h"

#include <QtEndian>

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr int HeaderBytes = 100;
// Where the header says which journal the store writes: 1 and 1 for a
// rollback journal, 2 and 2 for WAL.
constexpr int WriteVersionAt = 18;
constexpr int ReadVersionAt = 19;
constexpr char HeaderText[] = "SQLite format 3"; // with its closing zero byte

void appendNumber(QByteArray &stamp, qint64 value)
{
    const qint64 stored = qToLittleEndian(value);
    stamp.append(reinterpret_cast<const char *>(&stored), sizeof stored);
}

// The first bytes of the store through SQLite's own open file: opening and
// closing the file here would drop the locks SQLite holds on it (POSIX locks
// belong to the process and go with any descriptor's close).
std::optional<std::array<char, HeaderBytes>> storeHeader(sqlite3 *connection)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return std::nullopt;
    std::array<char, HeaderBytes> header{};
    if (file->pMethods->xRead(file, header.data(), HeaderBytes, 0) != SQLITE_OK)
        return std::nullopt;
    return header;
}

bool writesRollbackJournal(const std::array<char, HeaderBytes> &header)
{
    return std::memcmp(header.data(), HeaderText, sizeof HeaderText) == 0 &&
           header[WriteVersionAt] == 1 && header[ReadVersionAt] == 1;
}

// Whether SQLite's open file is no longer the one at its path.
bool hasMoved(sqlite3 *connection)
{
    int moved = 1;
    return sqlite3_file_control(connection, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
           moved != 0;
}

bool absent(const QByteArray &path)
{
    struct stat status
    {
    };
    return ::stat(path.constData(), &status) != 0 && errno == ENOENT;
}

} // namespace

ReadTransaction::ReadTransaction(const QSqlDatabase &db)
    : m_connection(sqliteConnection(db, nullptr))
{
    if (!m_connection || !sqlite3_get_autocommit(m_connection))
        return;
    if (sqlite3_exec(m_connection, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    m_open = true;
    // A deferred transaction takes the shared lock at its first read.
    if (sqlite3_exec(m_connection, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        sqlite3_exec(m_connection, "ROLLBACK", nullptr, nullptr, nullptr);
        m_open = false;
    }
}

ReadTransaction::~ReadTransaction()
{
    if (m_open)
        sqlite3_exec(m_connection, "COMMIT", nullptr, nullptr, nullptr);
}

std::optional<QByteArray> storeStamp(const QSqlDatabase &db)
{
    sqlite3 *connection = sqliteConnection(db, nullptr);
    const char *name = connection ? sqlite3_db_filename(connection, "main") : nullptr;
    if (!name || !*name)
        return std::nullopt;
    const QByteArray path(name);
    struct stat status
    {
    };
    // The path is looked at before SQLite compares it with its open file, so
    // a file renamed over it at any moment shows as moved.
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode) || hasMoved(connection))
        return std::nullopt;
    const std::optional<std::array<char, HeaderBytes>> header = storeHeader(connection);
    if (!header || !writesRollbackJournal(*header) || !absent(path + "-wal"))
        return std::nullopt;
    QByteArray stamp = path;
    stamp.append('\0');
    for (const qint64 value : {qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                               qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec),
                               qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)})
        appendNumber(stamp, value);
    stamp.append(header->data(), HeaderBytes);
    return stamp;
}
