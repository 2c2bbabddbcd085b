// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the control-tower viewpoint goes: a few seconds ahead of the aircraft and
// to one side of its track, or at the destination.

#include "nav/LongitudeFeet.h"

#include <QString>
#include <QtGlobal>

namespace towerview {

inline constexpr double FeetPerSecondPerKnot = 1.6878;
inline constexpr double LeastDistanceAhead = 200;
inline constexpr double SideOffset = 200;
inline constexpr double FeetPerDegreeLatitude = 55565.277 * 2 * 3.2808399;
inline constexpr double Pi = 3.14159265359;

// The aircraft as the link reports it.
struct AircraftFix
{
    double ias = 0;           // knots
    double verticalSpeed = 0; // as the link reports it
    double heading = 0;       // true degrees
    double latitude = 0;      // degrees, north positive
    double longitude = 0;     // degrees, east positive
    double altitude = 0;      // feet
};

struct TowerSpot
{
    double latitude = 0;
    double longitude = 0;
    qint32 altitude = 0;
};

// The viewpoint timetopass seconds ahead of the aircraft, sideOffset feet to the
// right of its track (negative: to the left), heightOffset feet above its
// altitude then.
TowerSpot ahead(const AircraftFix &fix, double timetopass, double sideOffset, double heightOffset,
                const LongitudeFeetTable &longitudefeet);

// Degrees from a position shown as letter, degrees, minutes and hundredths of a
// minute; negative for the letter given as negative ("S" or "W").
double degreesFromTexts(const QString &letter, const QString &degrees, const QString &minutes,
                        const QString &hundredths, const QString &negativeLetter);

// Which side of the track a uniform random number in [0, 1) chooses: -1 left,
// +1 right.
int side(double uniform);

} // namespace towerview
