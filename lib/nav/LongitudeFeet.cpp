// SPDX-License-Identifier: GPL-3.0-or-later
#include "LongitudeFeet.h"

#include <cmath>
#include <numbers>

namespace {

// Precomputes feet per degree of longitude into the caller's table, which must be filled before
// lookups interpolate in it.
constexpr double EquatorFeetPerDegree = 364809.096305463;
constexpr double FlatteningTerm = 0.0000126925;

} // namespace

void filllongitudefeet(LongitudeFeetTable &table)
{
    for (int k = 0; k < 90; ++k) {
        const double rad = k * std::numbers::pi / 180.0;
        const double sine = std::sin(rad);
        table[k] = EquatorFeetPerDegree * std::cos(rad) * (1.0 - FlatteningTerm * sine * sine);
    }
    // Set directly because the computed cosine of 90 degrees is not exactly zero.
    table[90] = 0.0;
}

double longitudeFeetAt(const LongitudeFeetTable &table, double latitude)
{
    const double magnitude = std::fabs(latitude);
    // The negated test also catches NaN before the integer cast, and keeps whole + 1 within 90.
    if (!(magnitude < 90.0))
        return table[90];
    const int whole = static_cast<int>(magnitude);
    const double fraction = magnitude - whole;
    return table[whole] - fraction * (table[whole] - table[whole + 1]);
}
