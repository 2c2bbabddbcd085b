// SPDX-License-Identifier: GPL-3.0-or-later
#include "TowerView.h"

#include "nav/NumberFormat.h"

#include <cmath>

namespace towerview {

// Adds two flat vectors, one along the heading and one at 90 degrees to its right, then turns the
// feet into degrees. At heading 90 the distance goes wholly east and a positive offset goes south,
// which is to the right.
TowerSpot ahead(const AircraftFix &fix, double timetopass, double sideOffset, double heightOffset,
                const LongitudeFeetTable &longitudefeet)
{
    const double speed = fix.ias * FeetPerSecondPerKnot;
    // Keeps the spot clear of a slow or parked aircraft: 5 s at 20 knots is about 169 ft and
    // becomes 200, while at 100 knots it is about 844.
    const double distance = std::max(timetopass * speed, LeastDistanceAhead);
    const double climb = FeetPerSecondPerKnot * (timetopass * fix.verticalSpeed);
    const double heading = fix.heading * Pi / 180;
    const double across = (fix.heading + 90) * Pi / 180;
    const double north = distance * std::cos(heading) + sideOffset * std::cos(across);
    const double east = distance * std::sin(heading) + sideOffset * std::sin(across);
    const double feetPerDegreeLongitude = longitudeFeetAt(longitudefeet, fix.latitude);

    TowerSpot spot;
    spot.latitude = fix.latitude + north / FeetPerDegreeLatitude;
    // At the pole a degree of longitude has no length; the view stays on the meridian.
    spot.longitude =
        fix.longitude + (feetPerDegreeLongitude != 0 ? east / feetPerDegreeLongitude : 0.0);
    spot.altitude =
        static_cast<qint32>(std::lround((fix.altitude + std::round(climb)) + heightOffset));
    return spot;
}

double degreesFromTexts(const QString &letter, const QString &degrees, const QString &minutes,
                        const QString &hundredths, const QString &negativeLetter)
{
    // A hundredth of a minute is 1/6000 degree: 51, 30 and 50 give 51 + 0.5 + 0.00833.
    const double value =
        leadingNumber(degrees) + leadingNumber(minutes) / 60 + leadingNumber(hundredths) / 6000;
    return letter == negativeLetter ? -value : value;
}

int side(double uniform)
{
    // Below 0.5 the product truncates to 0, giving -1; from 0.5 up it gives 1.
    return static_cast<int>(uniform * 2) + 1 == 1 ? -1 : 1;
}

} // namespace towerview
