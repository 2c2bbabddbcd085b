// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FlightGear runway an aircraft on the ground stands on, heading down it.
// Navoria's runway points come from its own store and may lie tens of metres
// beside FlightGear's runways, so a move onto a runway and the takeoff roll's line
// follow the runway FlightGear's scenery is built from.

#include "GeoMath.h"

#include <optional>

class Scenery;
struct SceneryRunway;

namespace fg {

// How far beside a runway's centre line, and how far off its heading, a point
// still counts as on that runway.
inline constexpr double RunwayCaptureMetres = 75;
inline constexpr double RunwayCaptureDegrees = 10;
// How far before the threshold: a store's runway point may be where the pavement
// begins, FlightGear's threshold past a displaced one.
inline constexpr double RunwayCaptureBeforeMetres = 600;

// The runway end whose centre line passes nearest the point, among those the point
// counts as on with this true heading.
std::optional<SceneryRunway> runwayUnder(const Scenery &runways, double latitude, double longitude,
                                         double trueHeading);

// The point of the runway's centre line abeam the given one.
GeoMath::Point abeamOnCentreLine(const SceneryRunway &runway, double latitude, double longitude);

} // namespace fg
