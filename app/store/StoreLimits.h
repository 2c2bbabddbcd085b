// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ranges a stored row keeps to. A row outside them is damaged and left out
// of every list; the maintenance screen refuses to save one.

// The longest area and name a location may hold: what the choice lists and
// the heading strip can still show in full. The longest in the shipped store
// are 44 and 87 characters. Saving refuses a longer text, and the checks that
// a loaded row is sound use the same figures.
inline constexpr int MaxAreaLength = 50;
inline constexpr int MaxNameLength = 100;

// Whole numbers unless said.
inline constexpr int MaxLocationId = 2147483646; // Highestlocid + 1 must still fit
inline constexpr int MinElevationFeet = -2000;
inline constexpr int MaxElevationFeet = 60000;
inline constexpr int MaxLatitudeDegrees = 90;
inline constexpr int MaxLongitudeDegrees = 180;
inline constexpr int MaxMinutes = 59;
inline constexpr int MaxHundredths = 99; // hundredths of a minute
inline constexpr int MaxRunwayLength = 999999;
inline constexpr int MaxRunwayHeading = 360;
