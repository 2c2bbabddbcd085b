// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world's outlines for the map (world.dat, made by data/make-worldmap.sh):
// land at two scales and the borders between countries, held in world
// coordinates with the bounds of each line so a frame skips what it cannot see.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

struct OutlineLine
{
    // World coordinates without jumps: x starts within 0 to 1 and may run on
    // to at most 2, where a line crosses the antimeridian.
    std::vector<QPointF> points;
    QRectF bounds;
};

class WorldOutlines
{
public:
    enum Layer
    {
        CoarseLand,    // 1:110m, closed rings
        DetailedLand,  // 1:50m, closed rings
        CoarseBorders, // 1:110m, open lines
        DetailedBorders,
        LayerCount
    };

    // Reads the file; false with a sentence in *error when it cannot be read or
    // is not a world outline file (the outlines are then empty).
    bool load(const QString &path, QString *error);

    const std::vector<OutlineLine> &layer(Layer layer) const { return m_layers[layer]; }
    bool empty() const { return m_layers[CoarseLand].empty(); }

private:
    std::array<std::vector<OutlineLine>, LayerCount> m_layers;
};
