// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the map's marks in pictures of it by their own colours.

#include <QImage>
#include <QPointF>

#include <optional>

namespace mappictures {

inline const QRgb AircraftColour = qRgb(0x10, 0x10, 0x10);
inline const QRgb RouteColour = qRgb(0xc0, 0x20, 0xa0);
inline const QRgb BannerColour = qRgb(0xb0, 0x20, 0x20);

inline bool sameColour(QRgb a, QRgb b)
{
    return (a & 0xffffff) == (b & 0xffffff);
}

// How many pixels of the colour lie in the area (clipped to the picture).
inline int countColour(const QImage &picture, const QRect &area, QRgb colour)
{
    const QRect inside = area & picture.rect();
    int count = 0;
    for (int row = inside.top(); row <= inside.bottom(); ++row)
        for (int column = inside.left(); column <= inside.right(); ++column)
            if (sameColour(picture.pixel(column, row), colour))
                ++count;
    return count;
}

// The centre of the pixels of one colour, or nothing when there are few.
inline std::optional<QPointF> centreOfColour(const QImage &picture, QRgb colour)
{
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column)
            if (sameColour(picture.pixel(column, row), colour)) {
                x += column;
                y += row;
                ++count;
            }
    if (count < 10)
        return std::nullopt;
    return QPointF(x / count, y / count);
}

} // namespace mappictures
