// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen positions and sizes are designed in twips: 1440 to the inch, drawn at
// 96 device-independent pixels to the inch, so 15 twips to a pixel.

#include <QRect>

#include <cmath>

inline constexpr double TwipsPerPixel = 15.0;

inline int twips(double value)
{
    return static_cast<int>(std::lround(value / TwipsPerPixel));
}

inline QRect twipsRect(double left, double top, double width, double height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}
