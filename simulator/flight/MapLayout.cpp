// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MapLayout {

namespace {
// Converts between plain units and the fixed-point integers of the variable map, mostly in pairs
// of one encoder and one decoder. The 64-bit position words go through unitsToRaw and
// unitsFromRaw, which keep the whole part in the high half and the fraction in the low half. Most
// 32-bit encoders end in clampToInt32, so a value too large for its word sticks at the limit.
// Nothing here holds state, so the functions can be called in any order.
constexpr double TwoTo32 = 4294967296.0;
constexpr double HeadingRawPerDegree = 182.0 * 65536.0;
constexpr double AutopilotHeadingRawPerDegree = 182.0;
constexpr double AutopilotAltitudeRawPerFoot = 1997541.0 / 100.0;
constexpr double TowerLatitudeRawPerDegree = 7283052089.0;
constexpr double TowerAltitudeRawPerFoot = 19975.0;
constexpr double SpeedRawPerKnot = 128.0;
constexpr double FeetPerMinutePerKnot = 6076.12 / 60.0;

qint32 clampToInt32(double value)
{
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(std::llround(std::clamp(value, low, high)));
}

// The link works in simulator units (the whole part in the high half, the
// fraction in the low half), scaling and splitting in this order; doing the
// same keeps every written word and its reading bit for bit alike.
qint64 unitsToRaw(double units)
{
    // floor rather than truncation keeps the fraction positive for negative values: -0.25 gives
    // high -1 and low 0.75 x 2^32, which add up to -0.25 x 2^32. A fraction that rounds up to a
    // full 2^32 carries into the high half through the addition.
    const double high = std::floor(units);
    const double low = std::nearbyint((units - high) * TwoTo32);
    return static_cast<qint64>(high) * qint64(1LL << 32) + static_cast<qint64>(low);
}

double unitsFromRaw(qint64 raw)
{
    const qint64 high = raw >> 32; // arithmetic shift: the floor
    const quint32 low = static_cast<quint32>(raw & 0xFFFFFFFF);
    return static_cast<double>(high) + low / TwoTo32;
}

} // namespace

qint64 latitudeToRaw(double degrees)
{
    return unitsToRaw(std::clamp(degrees, -90.0, 90.0) * 5000875.0 / 45.0);
}

double latitudeFromRaw(qint64 raw)
{
    return unitsFromRaw(raw) * 45.0 / 5000875.0;
}

qint64 longitudeToRaw(double degrees)
{
    // Wraps to -180 up to 180, so 190 becomes 10 and then -170.
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    wrapped -= 180.0;
    // Just under +180 can round up to the half turn, which the signed word
    // holds as -180.
    const double units = wrapped * 256.0 * 4194304.0 / 90.0;
    // Multiplying 2^31 by 2^32 would overflow the signed 64-bit word, so the half turn is answered
    // here.
    if (units >= 2147483648.0)
        return std::numeric_limits<qint64>::min();
    const qint64 raw = unitsToRaw(units);
    return raw;
}

double longitudeFromRaw(qint64 raw)
{
    return unitsFromRaw(raw) * 90.0 / 1073741824.0;
}

qint64 altitudeToRaw(double feet)
{
    return unitsToRaw(feet * MetresPerFoot);
}

double altitudeFromRaw(qint64 raw)
{
    return unitsFromRaw(raw) / MetresPerFoot;
}

qint32 encodeHeading(double trueDegrees)
{
    // Past about 180 degrees the count no longer fits a signed word and is stored as the negative
    // rest of the turn: 271 is held as 270, written as -90 x 182 x 65536, and decodeHeading
    // returns 360 - 90 + 1 = 271.
    double held = std::fmod(trueDegrees - 1.0, 360.0);
    if (held < 0)
        held += 360.0;
    const double positive = held * HeadingRawPerDegree;
    if (positive <= std::numeric_limits<qint32>::max())
        return static_cast<qint32>(std::llround(positive));
    return clampToInt32(-(360.0 - held) * HeadingRawPerDegree);
}

double decodeHeading(qint32 raw)
{
    if (raw < 0)
        return 360.0 - std::abs(static_cast<double>(raw)) / HeadingRawPerDegree + 1.0;
    return raw / HeadingRawPerDegree + 1.0;
}

double autopilotHeadingFromRaw(qint32 raw)
{
    return raw / AutopilotHeadingRawPerDegree;
}

qint32 autopilotHeadingToRaw(double degrees)
{
    return clampToInt32(degrees * AutopilotHeadingRawPerDegree);
}

double autopilotAltitudeFromRaw(qint32 raw)
{
    return raw / AutopilotAltitudeRawPerFoot;
}

qint32 autopilotAltitudeToRaw(double feet)
{
    return clampToInt32(feet * AutopilotAltitudeRawPerFoot);
}

qint32 magneticVariationToRaw(double degreesEast)
{
    double turn = std::fmod(degreesEast, 360.0);
    if (turn < 0)
        turn += 360.0;
    // The remainder turns a value that rounds up to 65536 back into 0. For -10 degrees the turn is
    // 350 and the word 63716, which reads back as about -9.998.
    return static_cast<qint32>(std::llround(turn * 65536.0 / 360.0) % 65536);
}

double magneticVariationFromRaw(qint32 raw)
{
    const double degrees = (raw & 0xFFFF) * 360.0 / 65536.0;
    return degrees > 180.0 ? degrees - 360.0 : degrees;
}

qint32 speedToRaw(double knots)
{
    return clampToInt32(knots * SpeedRawPerKnot);
}

double speedFromRaw(qint32 raw)
{
    return raw / SpeedRawPerKnot;
}

double feetPerMinuteFromKnots(double knots)
{
    return knots * FeetPerMinutePerKnot;
}

double knotsFromFeetPerMinute(double feetPerMinute)
{
    return feetPerMinute / FeetPerMinutePerKnot;
}

double towerLatitudeFromRaw(qint64 raw48)
{
    return static_cast<double>(raw48) / TowerLatitudeRawPerDegree;
}

double towerLongitudeFromRaw(quint64 raw48)
{
    // The mask drops bits above the 48. West longitudes come out above 180, so 90 west reads as
    // 270.
    return static_cast<double>(raw48 & 0xFFFFFFFFFFFFull) / 281474976710656.0 * 360.0;
}

double towerAltitudeFromRaw(qint32 raw)
{
    return raw / TowerAltitudeRawPerFoot;
}

} // namespace MapLayout
