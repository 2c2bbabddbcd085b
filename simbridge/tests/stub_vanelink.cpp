// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in comms library for the loader's tests: the seven routines over a map
// of its own. Built without writeDWORD it is a library that lacks a routine.

#include <QtGlobal>

#include <cstring>

namespace {
unsigned char variableMap[65536];

bool inMap(qint32 count, qint32 offset)
{
    return count > 0 && offset >= 0 && qint64(offset) + count <= qint64(sizeof variableMap);
}
} // namespace

extern "C" {

Q_DECL_EXPORT qint16 fsworking()
{
    return 2;
}

Q_DECL_EXPORT qint16 startit()
{
    return 0;
}

Q_DECL_EXPORT qint16 stopit()
{
    return 0;
}

Q_DECL_EXPORT qint16 readxbytes(qint32 count, qint32 offset, void *destination)
{
    if (!inMap(count, offset))
        return 0;
    std::memcpy(destination, variableMap + offset, size_t(count));
    return 1;
}

Q_DECL_EXPORT qint16 writexbytes(qint32 count, qint32 offset, void *source)
{
    if (!inMap(count, offset))
        return 0;
    std::memcpy(variableMap + offset, source, size_t(count));
    return 1;
}

Q_DECL_EXPORT qint16 readDWORD(qint32 offset, qint32 *value)
{
    return readxbytes(4, offset, value);
}

#ifndef STUB_WITHOUT_WRITEDWORD
Q_DECL_EXPORT qint16 writeDWORD(qint32 offset, qint32 *value)
{
    return writexbytes(4, offset, value);
}
#endif
}
