// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helpers: write and read words of a simulation's variable map the way a
// client of the module does (bytes in, then the written notification).

#include "FlightSimulation.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace LinkWrites {

inline void writeBytes(FlightSimulation &sim, quint32 offset, const QByteArray &bytes)
{
    std::memcpy(sim.map() + offset, bytes.constData(), size_t(bytes.size()));
    sim.written(offset, quint32(bytes.size()));
}

template <typename T> void write(FlightSimulation &sim, quint32 offset, T value)
{
    QByteArray bytes(int(sizeof(T)), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    writeBytes(sim, offset, bytes);
}

template <typename T> T read(FlightSimulation &sim, quint32 offset)
{
    return qFromLittleEndian<T>(sim.map() + offset);
}

// A 64-bit position as the link writes it: the high half first, then the low.
inline void writeSplit64(FlightSimulation &sim, quint32 offset, qint64 value)
{
    write<qint32>(sim, offset + 4, qint32(value >> 32));
    write<quint32>(sim, offset, quint32(value & 0xFFFFFFFF));
}

inline void setThrottles(FlightSimulation &sim, double fraction)
{
    for (int e = 1; e <= MapLayout::MaxEngines; ++e)
        write<qint16>(sim, MapLayout::throttleOffset(e),
                      qint16(fraction * MapLayout::ThrottleFull));
}

inline void setAutopilot(FlightSimulation &sim, double magneticHeading, double altitudeFeet,
                         qint32 verticalSpeed)
{
    write<qint32>(sim, MapLayout::AutopilotHeading,
                  MapLayout::autopilotHeadingToRaw(magneticHeading));
    write<qint32>(sim, MapLayout::AutopilotAltitude,
                  MapLayout::autopilotAltitudeToRaw(altitudeFeet));
    write<qint32>(sim, MapLayout::AutopilotVerticalSpeed, verticalSpeed);
    write<quint8>(sim, MapLayout::AutopilotHeadingHold, 1);
    write<quint8>(sim, MapLayout::AutopilotAltitudeHold, 1);
    write<qint32>(sim, MapLayout::AutopilotMaster, 1);
}

} // namespace LinkWrites
