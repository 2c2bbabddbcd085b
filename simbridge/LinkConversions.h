// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic between the link control's units (degrees, feet, percent) and
// the simulator's raw words, kept free of any I/O so that it can be checked alone.

#include "simbridge_global.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace linkconv {

// Nearest integer, halves to the even neighbour.
SIMBRIDGE_EXPORT double roundHalfEven(double value);
SIMBRIDGE_EXPORT double roundToTwoDecimals(double value);
// roundHalfEven, or nothing when the result does not fit a signed 32-bit word.
SIMBRIDGE_EXPORT std::optional<qint32> roundToInt32(double value);

// A 64-bit fixed-point position word: integer part in the high half, the fraction
// in units of 2^-32 in the low half.
struct FixedPoint64
{
    qint32 high = 0;
    quint32 low = 0;
};
// Nothing when the integer part does not fit the high half.
SIMBRIDGE_EXPORT std::optional<FixedPoint64> splitFixedPoint(double units);
SIMBRIDGE_EXPORT double joinFixedPoint(qint32 high, quint32 low);

SIMBRIDGE_EXPORT double latitudeToUnits(double degrees);
SIMBRIDGE_EXPORT double unitsToLatitude(double units);
SIMBRIDGE_EXPORT double longitudeToUnits(double degrees);
SIMBRIDGE_EXPORT double unitsToLongitude(double units);
SIMBRIDGE_EXPORT double feetToUnits(double feet);
SIMBRIDGE_EXPORT double unitsToFeet(double units);

// A 48-bit tower-view word: a 16-bit high word and 32 low bits.
struct FixedPoint48
{
    quint16 high = 0;
    quint32 low = 0;
};
// Nothing when the degrees do not fit the 48-bit form (longitude: −360 up to but
// not including +360; latitude: the signed 48-bit range).
SIMBRIDGE_EXPORT std::optional<FixedPoint48> towerLongitudeWord(double degrees);
SIMBRIDGE_EXPORT std::optional<FixedPoint48> towerLatitudeWord(double degrees);
SIMBRIDGE_EXPORT std::optional<qint32> towerAltitudeWord(double feet);

// The aircraft heading word counts 182 × 65536 units per degree, one degree off.
SIMBRIDGE_EXPORT double headingFromWord(qint32 word);
SIMBRIDGE_EXPORT std::optional<qint32> headingToWord(double degrees);

// Lever positions in percent of a full-scale raw value (16383 throttle, 15000 brakes).
SIMBRIDGE_EXPORT qint16 percentToLever(qint16 percent, int fullScale);
SIMBRIDGE_EXPORT qint16 leverToPercent(qint32 raw, int fullScale);

SIMBRIDGE_EXPORT qint32 magneticVariationFromWord(qint32 word);
SIMBRIDGE_EXPORT float autopilotHeadingFromWord(qint32 word);
SIMBRIDGE_EXPORT std::optional<qint32> autopilotHeadingToWord(float degrees);
SIMBRIDGE_EXPORT double autopilotAltitudeFromWord(qint32 word);
SIMBRIDGE_EXPORT std::optional<qint32> autopilotAltitudeToWord(double feet);
// Nothing when the feet do not fit the 16-bit property.
SIMBRIDGE_EXPORT std::optional<qint16> groundAltitudeFromMetres(qint16 metres);

// The clock's hh/mm/ss text.
SIMBRIDGE_EXPORT bool isClockText(const QString &text);
SIMBRIDGE_EXPORT QString clockText(quint8 hour, quint8 minute, quint8 second);
// The three clock bytes, or nothing when the text names an impossible time.
SIMBRIDGE_EXPORT std::optional<std::array<quint8, 3>> clockBytes(const QString &text);

// Great-circle distance in nautical miles between two points in degrees, with
// the navigation core's 57.3 degrees to the radian; nothing when the arithmetic
// fails (the two points coincide or are antipodes).
SIMBRIDGE_EXPORT std::optional<float> greatCircleMiles(double lat1, double lon1, double lat2,
                                                       double lon2);

} // namespace linkconv
