// SPDX-License-Identifier: GPL-3.0-or-later
#include "VariableMap.h"

// The bounds test subtracts rather than adding offset and width, since that sum could wrap around
// in 32 bits. With 65536 bytes, offset 65535 and width 2 leave 1 byte, so the read gives 0.
quint64 VariableMap::readLittleEndian(quint32 offset, int width) const
{
    if (offset > MapLayout::MapSize || MapLayout::MapSize - offset < quint32(width))
        return 0;
    quint64 value = 0;
    // Starts at the highest byte, so the bytes 34 12 build 0x12 and then 0x1234, whatever the byte
    // order of the host.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | m_bytes[offset + quint32(i)];
    return value;
}

void VariableMap::writeLittleEndian(quint32 offset, int width, quint64 value)
{
    if (offset > MapLayout::MapSize || MapLayout::MapSize - offset < quint32(width))
        return;
    // Stores the lowest byte first and ignores bits above the width. The check above has refused a
    // word that only partly fits, so no half-written word is left.
    for (int i = 0; i < width; ++i) {
        m_bytes[offset + quint32(i)] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

quint8 VariableMap::u8(quint32 offset) const
{
    return static_cast<quint8>(readLittleEndian(offset, 1));
}

qint16 VariableMap::s16(quint32 offset) const
{
    // The narrowing cast brings back the sign: the bytes FF FF read as 65535 and become -1.
    return static_cast<qint16>(readLittleEndian(offset, 2));
}

quint16 VariableMap::u16(quint32 offset) const
{
    return static_cast<quint16>(readLittleEndian(offset, 2));
}

qint32 VariableMap::s32(quint32 offset) const
{
    return static_cast<qint32>(readLittleEndian(offset, 4));
}

qint64 VariableMap::s64(quint32 offset) const
{
    return static_cast<qint64>(readLittleEndian(offset, 8));
}

quint64 VariableMap::u48(quint32 offset) const
{
    return readLittleEndian(offset, 6);
}

qint64 VariableMap::s48(quint32 offset) const
{
    // Shift the sign bit of the 48-bit value into place and back.
    return static_cast<qint64>(readLittleEndian(offset, 6) << 16) >> 16;
}

void VariableMap::setU8(quint32 offset, quint8 value)
{
    writeLittleEndian(offset, 1, value);
}

void VariableMap::setS16(quint32 offset, qint16 value)
{
    writeLittleEndian(offset, 2, static_cast<quint16>(value));
}

void VariableMap::setU16(quint32 offset, quint16 value)
{
    writeLittleEndian(offset, 2, value);
}

void VariableMap::setS32(quint32 offset, qint32 value)
{
    writeLittleEndian(offset, 4, static_cast<quint32>(value));
}

void VariableMap::setS64(quint32 offset, qint64 value)
{
    writeLittleEndian(offset, 8, static_cast<quint64>(value));
}
