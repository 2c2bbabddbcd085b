// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen positions and sizes are designed in twips; the controls library holds the
// conversion (15 twips to a pixel), and the screens use it through these names.

#include "glidepane/Twips.h"

#include <QRect>

inline constexpr double TwipsPerPixel = uictl::Twips::PerPixel;

inline int twips(double value)
{
    return uictl::Twips::toWholePixels(value);
}

inline QRect twipsRect(double left, double top, double width, double height)
{
    return uictl::Twips::toPixelRect(QRectF(left, top, width, height));
}
