// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The longest area and name a location may hold: what the choice lists and
// the heading strip can still show in full. The longest in the shipped store
// are 44 and 87 characters. Saving refuses a longer text, and the checks that
// a loaded row is sound use the same figures.

inline constexpr int MaxAreaLength = 50;
inline constexpr int MaxNameLength = 100;
