// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route as the map draws it: the great circle between two positions, on a
// sphere with exact radians (the drawing, not the course figures).

#include "MapProjection.h"

#include <vector>

namespace greatcircle {

// The position a fraction (0 to 1) of the way from a to b along the shorter
// great circle. Between antipodes, where every great circle is as short, the
// one through the north pole (or, from a pole, along the Greenwich meridian).
GeoPoint along(const GeoPoint &a, const GeoPoint &b, double fraction);

// The central angle between a and b in degrees.
double arcDegrees(const GeoPoint &a, const GeoPoint &b);

// The great circle from a to b in world coordinates, sampled at most
// stepDegrees of arc apart. x runs on without a jump across the antimeridian
// (it may leave 0 to 1; the window draws every copy of the world), and the
// line is cut into pieces where it passes beyond the projection's latitude
// limit near a pole, each piece ending on that limit.
std::vector<std::vector<QPointF>> worldLine(const GeoPoint &a, const GeoPoint &b,
                                            double stepDegrees = 0.5);

} // namespace greatcircle
