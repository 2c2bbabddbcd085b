// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number patterns of "#" placeholders as the screens show figures, and reading a
// figure back from a label's text.

#include <QString>

// Formats value with `decimals` optional decimal places: no leading zeros, no
// trailing decimal zeros, halves rounded away from zero. With showPoint the
// point is always shown, so 12 gives "12." and 0.5 gives ".5"; without it and no
// decimals, a value that rounds to 0 gives an empty text.
QString formatPattern(double value, int decimals, bool showPoint);

// The leading number of a text ("123 Deg" reads 123, ".5 NM" reads 0.5); a text
// without one ("Spot on", "") reads 0.
double leadingNumber(const QString &text);
