// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgMirror.h"

#include "AircraftTable.h"
#include "GeoMath.h"
#include "MapLayout.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fg {

using namespace MapLayout;

namespace {

// Converts one packet of FlightGear values into the words of the variable map. apply() first looks
// for a not-ready flag, then stores each value through putFed(), zeroes the airspeed of a standing
// aircraft, puts back client writes that FlightGear has not yet confirmed, and works out the
// derived words. That order is needed: the later steps read or overwrite what the earlier ones
// stored. m_fed and the packet are paired by index, so both have to come from the same table.
constexpr double AttitudeRawPerDegree = 1e7;
constexpr double SurfaceFull = 16383;

// The clamp comes before the conversion, so a value out of range stops at the limit instead of
// wrapping: 40000 becomes 32767 as a qint16, and -5 becomes 0 as a quint16. Fits types of up to 32
// bits, whose limits a double holds exactly.
template <typename T> T clampedRound(double value)
{
    return static_cast<T>(std::llround(
        std::clamp<double>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())));
}

double unit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// Flags arrive as doubles; the halfway threshold makes 0.999 count as set and 0.001 as clear.
bool isSet(double value)
{
    return value >= 0.5;
}

} // namespace

FgMirror::FgMirror(const FgPropertyTable &table)
    : m_table(table)
    , m_fed(table.fedRows())
{
    // Gives the map its derived words before any packet; with m_aircraftSince not started, the
    // new-plane word is 0.
    putDerived();
}

void FgMirror::setTable(const FgPropertyTable &table)
{
    m_table = table;
    // Replaced together with the table, since apply() matches values to these rows by position.
    m_fed = table.fedRows();
    m_aircraftSince.start();
    putDerived();
}

bool FgMirror::apply(const std::vector<double> &values)
{
    const size_t count = std::min(values.size(), m_fed.size());
    // A pass of its own over the whole packet: the readiness row may stand anywhere in it, and
    // nothing may be stored before it is known.
    for (size_t i = 0; i < count; ++i) {
        if (m_fed[i].encoding == Encoding::Ready && !isSet(values[i]))
            return false;
    }
    for (size_t i = 0; i < count; ++i)
        putFed(m_fed[i], values[i]);
    readStandingStill();
    keepHolds();
    // The first ready packet starts the new-plane time, unless setTable() has already started it.
    if (!m_aircraftSince.isValid())
        m_aircraftSince.start();
    m_lastPacket.start();
    ++m_packets;
    putDerived();
    return true;
}

// An aircraft standing on the ground reads no airspeed, as a takeoff from a
// standstill asks: FlightGear's indicator shows a light headwind (the c172p's 2.5 kt
// in 3 kt), and while FlightGear is paused after a move down from the air it stands
// still where the flight left it (20 kt and more).
void FgMirror::readStandingStill()
{
    // Changes the map's word alone. m_indicatedKnots keeps the indicator's reading, which the
    // overspeed word is worked out from.
    if (standingStill())
        m_map.setS32(IndicatedAirspeed, 0);
}

bool FgMirror::standingStill() const
{
    // Without a ground speed reading the aircraft does not count as standing. The absolute value
    // makes rolling backwards at 2 kt count as moving.
    return m_map.u16(OnGround) != 0 && m_groundSpeed && std::abs(*m_groundSpeed) < StandingKnots;
}

bool FgMirror::hold(const PropertyRow &row)
{
    switch (row.encoding) {
    case Encoding::Flag16:
    case Encoding::AutopilotMaster:
    case Encoding::Throttle:
    case Encoding::Brake:
    case Encoding::ParkingBrake:
    case Encoding::Flaps:
    case Encoding::GearLever:
    case Encoding::Surface:
    case Encoding::SurfaceInverted:
        break;
    default:
        return false;
    }
    if (row.direction != Direction::Both)
        return false;
    // One hold per word: a newer write replaces the older one and starts its time afresh.
    std::erase_if(m_holds, [&row](const Hold &held) { return held.row.offset == row.offset; });
    Hold held{row, {}, {}};
    // The bytes are taken from the map, so the client's write has to be in it before hold() is
    // called.
    std::copy_n(m_map.data() + row.offset, std::min<size_t>(size_t(row.width), held.written.size()),
                held.written.begin());
    held.since.start();
    m_holds.push_back(std::move(held));
    return true;
}

// Equal, or for a lever within a hair of it (FlightGear gives back the fraction it
// was set to, which may round one unit off).
bool FgMirror::sameControl(const PropertyRow &row, const unsigned char *held) const
{
    const quint32 at = row.offset;
    // Each kind is compared by its meaning, not bit by bit: flags as zero or not, the parking
    // brake by its sign, the gear lever by its half. Levers may differ by 3 units: 8000 written
    // and 7998 reported are the same, 7996 is not.
    switch (row.encoding) {
    case Encoding::Flag16:
    case Encoding::AutopilotMaster:
        return row.width == 4 ? (m_map.s32(at) != 0) == (qFromLittleEndian<qint32>(held) != 0)
                              : (m_map.u16(at) != 0) == (qFromLittleEndian<quint16>(held) != 0);
    case Encoding::ParkingBrake:
        return (m_map.s32(at) < 0) == (qFromLittleEndian<qint32>(held) < 0);
    case Encoding::GearLever:
        return (m_map.u16(at) >= GearDown / 2) ==
               (qFromLittleEndian<quint16>(held) >= GearDown / 2);
    case Encoding::Flaps:
        return std::abs(int(m_map.u16(at)) - int(qFromLittleEndian<quint16>(held))) <= 3;
    default:
        return std::abs(int(m_map.s16(at)) - int(qFromLittleEndian<qint16>(held))) <= 3;
    }
}

void FgMirror::keepHolds()
{
    std::erase_if(m_holds, [this](const Hold &held) {
        // The map now holds FlightGear's value from this packet. If that agrees, or the hold is
        // too old, it stays and the hold goes; otherwise the client's bytes are copied over it. An
        // older value is hidden at 200 ms but shows at 1600 ms.
        if (sameControl(held.row, held.written.data()) || held.since.elapsed() >= HoldMs)
            return true;
        std::copy_n(held.written.begin(),
                    std::min<size_t>(size_t(held.row.width), held.written.size()),
                    m_map.data() + held.row.offset);
        return false;
    });
}

void FgMirror::putFed(const PropertyRow &row, double value)
{
    const quint32 at = row.offset;
    switch (row.encoding) {
    case Encoding::Latitude:
        m_map.setS64(at, latitudeToRaw(value));
        break;
    case Encoding::Longitude:
        m_map.setS64(at, longitudeToRaw(value));
        break;
    case Encoding::Altitude:
        m_map.setS64(at, altitudeToRaw(value));
        break;
    case Encoding::Heading:
        m_map.setS32(at, encodeHeading(GeoMath::normalized(value)));
        break;
    case Encoding::Attitude:
        m_map.setS32(at, clampedRound<qint32>(value * AttitudeRawPerDegree));
        break;
    case Encoding::Airspeed:
        m_indicatedKnots = value;
        m_map.setS32(at, speedToRaw(value));
        break;
    case Encoding::VerticalSpeed:
        // The fed value is per second, hence the 60: 10 ft/s is 600 ft/min, about 5.9 knots, which
        // is stored as a speed.
        m_map.setS32(at, speedToRaw(knotsFromFeetPerMinute(value * 60.0)));
        break;
    case Encoding::Variation:
        m_map.setS32(at, magneticVariationToRaw(value));
        break;
    case Encoding::Clock: {
        // Kept within one day, then split into a byte each for hours, minutes and seconds: 45296
        // gives 12, 34 and 56.
        const int seconds = std::clamp(int(value), 0, 86399);
        m_map.setU8(at, quint8(seconds / 3600));
        m_map.setU8(at + 1, quint8(seconds / 60 % 60));
        m_map.setU8(at + 2, quint8(seconds % 60));
        break;
    }
    case Encoding::Flag8:
        m_map.setU8(at, isSet(value) ? 1 : 0);
        break;
    case Encoding::Flag16:
    case Encoding::Crashed:
    case Encoding::AutopilotMaster:
        if (row.width == 4)
            m_map.setS32(at, isSet(value) ? 1 : 0);
        else
            m_map.setU16(at, isSet(value) ? 1 : 0);
        break;
    case Encoding::Throttle:
        m_map.setS16(at, clampedRound<qint16>(unit(value) * ThrottleFull));
        break;
    case Encoding::Brake:
        m_map.setS16(at, clampedRound<qint16>(unit(value) * BrakeFull));
        break;
    case Encoding::Flaps:
        m_map.setU16(at, clampedRound<quint16>(unit(value) * FlapsFull));
        break;
    case Encoding::GearLever: {
        // Fixed gear reads as down whatever the lever property says.
        const bool down = isSet(value) || m_table.profile().fixedGear;
        m_map.setS16(at, down ? GearDown : 0);
        m_map.setS16(at + 2, 0);
        m_map.setS16(at + 4, down ? GearDown : 0);
        break;
    }
    case Encoding::IndicatedHeading:
        // This reading and the engine, ground speed and primer ones below go to members, not to a
        // word of the map.
        m_indicatedHeading = GeoMath::normalized(value);
        break;
    case Encoding::EngineRunning:
        m_engineRunning = isSet(value);
        break;
    case Encoding::GroundSpeed:
        m_groundSpeed = value;
        break;
    case Encoding::PrimerInUse:
        m_primerInUse = isSet(value);
        break;
    case Encoding::GearPosition:
        m_map.setU16(at, clampedRound<quint16>(unit(value) * GearDown));
        break;
    case Encoding::Surface:
        m_map.setS16(at, clampedRound<qint16>(std::clamp(value, -1.0, 1.0) * SurfaceFull));
        break;
    case Encoding::SurfaceInverted:
        // Same scale as Surface with the sign turned, for controls whose direction in the map is
        // opposite to FlightGear's.
        m_map.setS16(at, clampedRound<qint16>(-std::clamp(value, -1.0, 1.0) * SurfaceFull));
        break;
    case Encoding::ParkingBrake:
        m_map.setS32(at, isSet(value) ? ParkingBrakeSet : 0);
        break;
    case Encoding::SpeedWord:
        m_map.setU16(at, clampedRound<quint16>(std::max(0.0, value) * SpeedWordPerKnot));
        break;
    case Encoding::GroundAltitude:
        m_map.setS16(at, clampedRound<qint16>(value * MetresPerFoot));
        break;
    default:
        break;
    }
}

void FgMirror::putDerived()
{
    const AircraftProfile &profile = m_table.profile();
    const std::optional<AircraftType> type = AircraftTable::byTitle(profile.title);
    // A title the aircraft table does not know gives 0.
    m_map.setS32(AircraftWord, type ? type->aircraftWord : 0);
    const int engines = std::clamp(profile.engines, 0, MaxEngines);
    // One bit per engine from the lowest up: one engine gives 1, two give 3, none gives 0.
    m_map.setS32(EngineSelection, (1 << engines) - 1);
    const bool settled = m_aircraftSince.isValid() && m_aircraftSince.elapsed() >= NewPlaneMs;
    m_map.setU16(NewPlane, settled ? 1 : 0);
    m_map.setU8(Overspeed, m_indicatedKnots > m_table.neverExceedKnots() ? 1 : 0);
}

} // namespace fg
