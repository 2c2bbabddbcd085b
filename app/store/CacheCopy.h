// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The location cache's checked copy, a file of the program's own:
//   8 bytes    "NvLocCpy"
//   key        a 32-bit length, then what the copy must have been written with
//              to stand for the store now: its format, the program's version,
//              the row checks, and the store's stamp (StoreStamp.h)
//   8 bytes    the checksum of the contents
//   contents   the cache's rows, runways, runway types and damaged-row counts
// Numbers are little-endian.

#include <QByteArrayView>
#include <QString>

// Where the copy of the cache loaded from the store at storePath is kept: the
// user's cache folder, since the copy is derived data that may be thrown away
// at any time (never beside a store, which may be a read-only shipped file),
// one file per store so that two stores do not keep replacing each other's copy.
QString checkedCopyFile(const QString &storePath);

// The checksum of the contents: against a copy damaged or cut short on disk,
// not against one forged on purpose (the file is the user's own, like the
// settings; the contents are still checked as far as a load could produce them).
quint64 checkedCopyChecksum(QByteArrayView contents);
