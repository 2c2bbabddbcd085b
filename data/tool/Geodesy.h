// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Great-circle distances, bearings and offsets on a spherical earth, in feet
// and true degrees, for laying out runway ends and view points.

#include "WorldSources.h"

inline constexpr double FeetPerNauticalMile = 6076.11549;

// Distance between two points in feet.
double distanceFeet(const GeoPoint &from, const GeoPoint &to);

// Initial true bearing from one point towards another, 0 (inclusive) to 360.
double trueBearing(const GeoPoint &from, const GeoPoint &to);

// The point reached from start after distanceFeet along the true bearing.
GeoPoint offsetPoint(const GeoPoint &start, double bearing, double distanceFeet);

// The point halfway between two points along the great circle.
GeoPoint midpoint(const GeoPoint &a, const GeoPoint &b);
