// SPDX-License-Identifier: GPL-3.0-or-later
#include "Coordinates.h"

#include <cmath>

// Builds coordinates from field texts or signed degrees, moving the sign of the latter into the
// hemisphere letter; numbers read from text are not range-checked, so 75 minutes stays 75.
MinuteCoordinate MinuteCoordinate::fromTexts(const QString &letter, const QString &degrees,
                                             const QString &minutes, const QString &hundredths)
{
    return {letter, degrees.trimmed().toInt(), minutes.trimmed().toInt(),
            hundredths.trimmed().toInt()};
}

MinuteCoordinate MinuteCoordinate::fromSignedDegrees(double value, const QString &positiveLetter,
                                                     const QString &negativeLetter)
{
    MinuteCoordinate result;
    // Zero, including negative zero, takes the positive letter.
    result.letter = value < 0 ? negativeLetter : positiveLetter;
    const double magnitude = std::fabs(value);
    const double wholeDegrees = std::trunc(magnitude);
    const double minutes = (magnitude - wholeDegrees) * 60.0;
    const double wholeMinutes = std::trunc(minutes);
    result.degrees = static_cast<int>(wholeDegrees);
    result.minutes = static_cast<int>(wholeMinutes);
    // Truncating keeps this at most 99, so nothing carries into the minutes: -3.5625 gives 3, 33
    // and 75.
    result.hundredths = static_cast<int>(std::trunc((minutes - wholeMinutes) * 100.0));
    return result;
}
