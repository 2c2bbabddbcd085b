// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The east-west length of one degree of longitude, in feet, by latitude.

#include <array>

using LongitudeFeetTable = std::array<double, 91>;

// Fills the table for whole degrees of latitude 0 to 90.
void filllongitudefeet(LongitudeFeetTable &table);

// Straight-line interpolation between the two whole degrees around |latitude|;
// latitudes of 90 degrees or more read entry 90.
double longitudeFeetAt(const LongitudeFeetTable &table, double latitude);
