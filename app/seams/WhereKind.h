// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of place where-am-I measures against: the strip's menu asks for one,
// the search finds the nearest of it.

enum class WhereKind
{
    Airports,
    NonAirports,
    Either
};
