// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What proves that a store file holds what it held when a copy of its rows was
// taken, without reading the rows.

#include <QByteArray>

#include <optional>

class QSqlDatabase;
struct sqlite3;

// Holds SQLite's shared lock on a store from the first read to its end, so that
// no program can commit to the store meanwhile (in rollback-journal mode): what
// is read under it, rows and stamp, belongs together.
class ReadTransaction
{
public:
    explicit ReadTransaction(const QSqlDatabase &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

    // False when the connection was already in a transaction or the store could
    // not be read; nothing is then held.
    bool isOpen() const { return m_open; }

private:
    sqlite3 *m_connection = nullptr;
    bool m_open = false;
};

// The stamp of the store open on db, taken while a ReadTransaction holds it:
// - the file's device and inode, so that a file put in its place (a package
//   upgrade renames a new one over it) differs;
// - its size, modification and change times: any write moves them, and the
//   change time moves even when a copy is put back with its old times;
// - its first 100 bytes, whose change counter SQLite raises on every commit in
//   rollback-journal mode, which the times alone could miss within one tick of
//   the file system's clock.
// Nothing when these cannot prove the store unchanged: a store in WAL mode
// (whose commits leave the counter alone) or with a WAL file beside it, a file
// renamed, deleted or replaced since SQLite opened it, or a store in memory.
std::optional<QByteArray> storeStamp(const QSqlDatabase &db);
