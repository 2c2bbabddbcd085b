// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkConversions.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace linkconv {

namespace {

// Converts between everyday quantities, such as degrees, feet, percent and clock text, and the
// scaled integers the simulator uses. The functions are pure and share only the scales here and
// the rounding helpers, so both directions of a quantity have to keep the same scale. Those
// returning std::optional answer std::nullopt when the input has no representable result; the
// others leave the range to the caller.
constexpr double TwoTo32 = 4294967296.0;
constexpr double HeadingUnitsPerDegree = 11927552.0; // 182 × 65536
constexpr double TowerLatitudeUnitsPerDegree = 7283052089.0;
constexpr double AutopilotAltitudeUnits = 1997541.0; // per 100 feet
constexpr double FeetPerMetre = 1.0 / 0.3048;

// Both limits are exact in a double, so the comparison is exact too. NaN fails both comparisons
// and counts as not fitting.
bool fitsInt32(double value)
{
    return value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
}

} // namespace

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value)
{
    // The default floating-point rounding mode is to nearest, ties to even.
    return std::nearbyint(value);
}

double roundToTwoDecimals(double value)
{
    return roundHalfEven(value * 100.0) / 100.0;
}

std::optional<qint32> roundToInt32(double value)
{
    const double rounded = roundHalfEven(value);
    // Checked after rounding and before the cast, because casting an out-of-range double is
    // undefined. 2147483647.4 still fits, while 2147483647.5 rounds up and does not.
    if (!std::isfinite(rounded) || !fitsInt32(rounded))
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

// The high word is the floor, so the low word is a fraction that is never negative: -0.25 becomes
// high -1 and low 3221225472, and joinFixedPoint() adds them back to -0.25.
std::optional<FixedPoint64> splitFixedPoint(double units)
{
    double high = std::floor(units);
    double low = roundHalfEven((units - high) * TwoTo32);
    // A fraction just below one can round up to 2^32, which does not fit the low word, so it
    // carries into the high word. The range check follows because the carry may push high out of
    // range.
    if (low >= TwoTo32) {
        low = 0;
        high += 1;
    }
    if (!std::isfinite(high) || !fitsInt32(high))
        return std::nullopt;
    return FixedPoint64{static_cast<qint32>(high), static_cast<quint32>(low)};
}

double joinFixedPoint(qint32 high, quint32 low)
{
    return high + low / TwoTo32;
}

double latitudeToUnits(double degrees)
{
    return degrees * 5000875.0 / 45.0;
}

double unitsToLatitude(double units)
{
    return units * 45.0 / 5000875.0;
}

double longitudeToUnits(double degrees)
{
    // The product 256 × 4194304 is the 1073741824 used by unitsToLongitude(), so 90 degrees is
    // 2^30 units both ways.
    return degrees * 256.0 * 4194304.0 / 90.0;
}

double unitsToLongitude(double units)
{
    return units * 90.0 / 1073741824.0;
}

double feetToUnits(double feet)
{
    return feet * 0.3048;
}

double unitsToFeet(double units)
{
    return units / 0.3048;
}

std::optional<FixedPoint48> towerLongitudeWord(double degrees)
{
    if (degrees < 0)
        degrees += 360.0;
    const double steps = degrees * 65536.0 / 360.0;
    const double word = std::floor(steps);
    // Written as a negated range so that NaN is refused too. 360 degrees gives 65536 and is
    // refused as well.
    if (!(word >= 0 && word <= 65535))
        return std::nullopt;
    double fraction = steps - word;
    // A fraction above one half is sent as the negative remainder; its 32 bits are
    // those of the unsigned fraction.
    if (fraction > 0.5)
        fraction -= 1.0;
    // Goes through qint64 because casting a negative double straight to unsigned is undefined.
    // With 1.75 steps the fraction becomes -0.25, and the low bits are 3221225472, the same as for
    // 0.75.
    const auto low = static_cast<qint64>(roundHalfEven(fraction * TwoTo32));
    return FixedPoint48{static_cast<quint16>(word), static_cast<quint32>(low)};
}

std::optional<FixedPoint48> towerLatitudeWord(double degrees)
{
    const double units = degrees * TowerLatitudeUnitsPerDegree;
    const double high = std::floor(units / TwoTo32);
    if (!(high >= std::numeric_limits<qint16>::min() && high <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    double low = units - high * TwoTo32;
    // Brings the low part into signed range without changing its 32 bits or the high word. One
    // degree is 7283052089 units: high 1 and low 2988084793, which becomes -1306882503.
    if (low > 2147483647.0)
        low -= TwoTo32;
    const auto word = static_cast<qint16>(high);
    const auto lowBits = static_cast<qint64>(roundHalfEven(low));
    return FixedPoint48{static_cast<quint16>(word), static_cast<quint32>(lowBits)};
}

std::optional<qint32> towerAltitudeWord(double feet)
{
    return roundToInt32(feet * 19975.0);
}

double headingFromWord(qint32 word)
{
    // Word 0 is heading 1, and negative words count back from 361: -11927552 gives 360. Converting
    // to double before std::abs() keeps the lowest qint32 from overflowing.
    const double heading = word < 0 ? 360.0 - std::abs(double(word)) / HeadingUnitsPerDegree + 1.0
                                    : word / HeadingUnitsPerDegree + 1.0;
    const double rounded = roundToTwoDecimals(heading);
    // A word just below zero rounds to 361, which is the same heading as 1.
    return rounded == 361.0 ? 1.0 : rounded;
}

std::optional<qint32> headingToWord(double degrees)
{
    double units = degrees > 180.0 ? -(360.0 - (degrees - 1.0)) * HeadingUnitsPerDegree
                                   : (degrees - 1.0) * HeadingUnitsPerDegree;
    // Just above 180 degrees the backward count lies beyond the word; the same
    // angle a whole turn on is in range, and the simulator reads both alike.
    if (!roundToInt32(units))
        units += 360.0 * HeadingUnitsPerDegree;
    return roundToInt32(units);
}

qint16 percentToLever(qint16 percent, int fullScale)
{
    // Zero would divide by zero below. Otherwise the result is cut toward zero: 30 percent of
    // 16384 gives 4915, which leverToPercent() rounds back to 30.
    if (percent == 0)
        return 0;
    const float quotient = 100.0f / static_cast<float>(percent);
    return static_cast<qint16>(std::trunc(static_cast<float>(fullScale) / quotient));
}

qint16 leverToPercent(qint32 raw, int fullScale)
{
    return static_cast<qint16>(roundHalfEven(raw / double(fullScale) * 100.0));
}

qint32 magneticVariationFromWord(qint32 word)
{
    double degrees = word * 360.0 / 65536.0;
    // Angles past half a turn become negative: word 64000 is 351.5625 degrees, then -8.4375, and
    // returns -8.
    if (degrees > 180.0)
        degrees -= 360.0;
    return static_cast<qint32>(roundHalfEven(degrees));
}

float autopilotHeadingFromWord(qint32 word)
{
    return static_cast<float>(roundToTwoDecimals(word / 100.0 / 1.82));
}

std::optional<qint32> autopilotHeadingToWord(float degrees)
{
    return roundToInt32(degrees * 100.0 * 1.82);
}

double autopilotAltitudeFromWord(qint32 word)
{
    return roundToTwoDecimals(word / AutopilotAltitudeUnits * 100.0);
}

std::optional<qint32> autopilotAltitudeToWord(double feet)
{
    // 100 feet is 1997541 units, so the word runs out a little above 107,500 feet and the result
    // is std::nullopt.
    return roundToInt32(feet * AutopilotAltitudeUnits / 100.0);
}

std::optional<qint16> groundAltitudeFromMetres(qint16 metres)
{
    // Rounding twice can differ from rounding once: 1.496 becomes 1.5 and then 2. The result fits
    // up to 9987 metres; 9988 gives 32769 feet and is refused.
    const double feet = roundHalfEven(roundToTwoDecimals(metres * FeetPerMetre));
    if (feet < std::numeric_limits<qint16>::min() || feet > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(feet);
}

// Checks the shape only, so 99/99/99 passes here and is refused by clockBytes().
bool isClockText(const QString &text)
{
    // Anchored at the very end: "$" would also match before a final newline.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{2}/[0-9]{2}/[0-9]{2}")));
    return form.match(text).hasMatch();
}

QString clockText(quint8 hour, quint8 minute, quint8 second)
{
    return QStringLiteral("%1/%2/%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

std::optional<std::array<quint8, 3>> clockBytes(const QString &text)
{
    if (!isClockText(text))
        return std::nullopt;
    const int hour = text.mid(0, 2).toInt();
    const int minute = text.mid(3, 2).toInt();
    const int second = text.mid(6, 2).toInt();
    if (hour > 23 || minute >= 60 || second >= 60)
        return std::nullopt;
    return std::array<quint8, 3>{quint8(hour), quint8(minute), quint8(second)};
}

std::optional<float> greatCircleMiles(double lat1, double lon1, double lat2, double lon2)
{
    // Goes with the 3438 below, which is 57.3 × 60: one degree of arc comes out as 60 miles.
    // Changing one without the other would skew the distances.
    constexpr double DegreesPerRadian = 57.3;
    lat1 /= DegreesPerRadian;
    lon1 /= DegreesPerRadian;
    lat2 /= DegreesPerRadian;
    lon2 /= DegreesPerRadian;
    const double c =
        std::sin(lat2) * std::sin(lat1) + std::cos(lon1 - lon2) * std::cos(lat2) * std::cos(lat1);
    const double rest = 1.0 - c * c;
    // When c reaches 1 or -1, for the same or opposite points, the division below has no finite
    // result; rounding may even make rest negative.
    if (!(rest > 0.0))
        return std::nullopt;
    // Arc cosine written with arc tangents: a quarter turn less the angle whose sine is c.
    const double centralAngle = 2.0 * std::atan(1.0) - std::atan(c / std::sqrt(rest));
    return static_cast<float>(roundToTwoDecimals(3438.0 * centralAngle));
}

} // namespace linkconv
