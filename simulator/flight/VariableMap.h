// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's variable map: 64 KiB of little-endian words that the module
// serves to clients, with typed reads and writes by offset.

#include "MapLayout.h"

#include <array>

class VariableMap
{
public:
    VariableMap() { m_bytes.fill(0); }

    // The bytes handed to the module; MapLayout::MapSize of them.
    unsigned char *data() { return m_bytes.data(); }
    const unsigned char *data() const { return m_bytes.data(); }

    // Reads and writes of a word lying (partly) outside the map read 0 and
    // write nothing.
    quint8 u8(quint32 offset) const;
    qint16 s16(quint32 offset) const;
    quint16 u16(quint32 offset) const;
    qint32 s32(quint32 offset) const;
    qint64 s64(quint32 offset) const;
    quint64 u48(quint32 offset) const;
    qint64 s48(quint32 offset) const;

    void setU8(quint32 offset, quint8 value);
    void setS16(quint32 offset, qint16 value);
    void setU16(quint32 offset, quint16 value);
    void setS32(quint32 offset, qint32 value);
    void setS64(quint32 offset, qint64 value);

private:
    quint64 readLittleEndian(quint32 offset, int width) const;
    void writeLittleEndian(quint32 offset, int width, quint64 value);

    std::array<unsigned char, MapLayout::MapSize> m_bytes;
};
