// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Update checks before it saves: every value inside the range the store
// keeps to (a row outside it would drop out of every list as damaged), and the
// frequencies in the form the searches compare with.

#include "store/LocationRecords.h"

#include <optional>

// A sentence naming the first field of the row that is out of its range, with
// the range; nothing when every field is in range.
std::optional<QString> locationFault(const locationrecord &row);
std::optional<QString> runwayFault(const runwayrecord &row);

// A frequency as the store keeps it: three digits, a point and all the
// decimals the form has ("110.3" with two becomes "110.30"). An empty text stays
// empty; any other form gives nothing.
std::optional<QString> storedFrequency(const QString &typed, int decimals);

// The decimals of each frequency's stored form.
inline constexpr int TowerDecimals = 3; // 118.500
inline constexpr int IlsDecimals = 2;   // 110.30
