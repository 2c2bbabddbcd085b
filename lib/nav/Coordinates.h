// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions in the forms the program keeps them: a MinuteCoordinate (hemisphere
// letter, whole degrees, whole minutes, hundredths of a minute) and signed degrees.

#include <QString>

struct MinuteCoordinate
{
    QString letter;
    int degrees = 0;
    int minutes = 0;
    int hundredths = 0;

    // degrees + minutes / 60 + hundredths / 6000, always positive.
    double unsignedDegrees() const { return degrees + minutes / 60.0 + hundredths / 6000.0; }

    // Negative in the hemisphere named by negativeLetter ("S" or "W").
    double signedDegrees(const QString &negativeLetter) const
    {
        return letter == negativeLetter ? -unsignedDegrees() : unsignedDegrees();
    }

    // Reads the four texts of a set of fields; a number that does not parse reads as 0.
    static MinuteCoordinate fromTexts(const QString &letter, const QString &degrees,
                                      const QString &minutes, const QString &hundredths);

    // Splits signed degrees into the four parts, each truncated, never rounded:
    // 51.99999 north becomes N 51 59 99.
    static MinuteCoordinate fromSignedDegrees(double value, const QString &positiveLetter,
                                              const QString &negativeLetter);
};

// The hemisphere letters of the two axes.
namespace hemisphere {
inline const QString North = QStringLiteral("N");
inline const QString South = QStringLiteral("S");
inline const QString West = QStringLiteral("W");
inline const QString East = QStringLiteral("E");
} // namespace hemisphere

// The factor the course, distance and nearest-place computations use between
// degrees and radians in both directions (deliberately not 180/pi).
inline constexpr double DegreesPerRadian573 = 57.3;
