// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small world for the flight tests: one airport with a long east-west runway
// (both ends) at 1400 feet, and a second airport at sea level 30 NM north.

#include "Scenery.h"

#include <cmath>

namespace TestScenery {

inline constexpr double FieldLatitude = 47.0;
inline constexpr double FieldLongitude = 8.0;
inline constexpr double FieldElevation = 1400;
inline constexpr double RunwayLength = 10000;

inline double degreesEastFor(double feet)
{
    return feet / 6076.12 / (60.0 * std::cos(FieldLatitude * 3.14159265358979323846 / 180.0));
}

// Runway index 0 is the western end (runway 09), 1 the eastern end (27).
inline Scenery make()
{
    Scenery scenery;
    const double runwayMiddle = FieldLongitude + degreesEastFor(RunwayLength / 2);
    scenery.addAirport(
        {1, QStringLiteral("[Test] Field"), FieldLatitude, runwayMiddle, FieldElevation});
    scenery.addAirport({2, QStringLiteral("[Test] Coast"), FieldLatitude + 0.5, FieldLongitude, 0});
    SceneryRunway west;
    west.locid = 1;
    west.designator = QStringLiteral("09");
    west.latitude = FieldLatitude;
    west.longitude = FieldLongitude;
    west.magneticHeading = 90;
    west.trueHeading = 90;
    west.lengthFeet = RunwayLength;
    west.elevationFeet = FieldElevation;
    west.wholeLatitude = 47;
    west.wholeLongitude = 8;
    SceneryRunway east = west;
    east.designator = QStringLiteral("27");
    east.longitude = FieldLongitude + degreesEastFor(RunwayLength);
    east.magneticHeading = 270;
    east.trueHeading = 270;
    scenery.addRunway(west);
    scenery.addRunway(east);
    return scenery;
}

} // namespace TestScenery
