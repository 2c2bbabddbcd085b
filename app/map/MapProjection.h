// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map's projection: Mercator on a world one unit wide and one unit high
// (north at the top, longitude -180 at the left edge), repeated east and west
// without end, and the view of it that a window shows.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <utility>
#include <vector>

// A position in degrees, north and east positive.
struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;
};

namespace mapprojection {

// The latitude at which the Mercator world becomes square; the poles lie beyond it.
inline constexpr double LatitudeLimit = 85.0511287798066;

// World coordinates of a position; latitudes past the limit land on the edge.
QPointF toWorld(const GeoPoint &point);
// The position at world coordinates, the longitude brought into [-180, 180).
GeoPoint toGeo(const QPointF &world);

} // namespace mapprojection

// What the window shows: the world point at the centre of the viewport and the
// scale in pixels per world width.
class MapView
{
public:
    // The world fills 256 pixels at the widest view and some 4 million at the closest.
    static constexpr double MinScale = 256;
    static constexpr double MaxScale = 256.0 * (1 << 14);

    explicit MapView(const QSizeF &viewport = {640, 480});

    void setViewport(const QSizeF &viewport) { m_viewport = viewport; }
    QSizeF viewport() const { return m_viewport; }
    double scale() const { return m_scale; }
    QPointF centre() const { return m_centre; }

    // The centre's x is kept within one world and y within the world's height.
    void setCentre(const QPointF &world);
    void setScale(double scale);

    // Screen point of world coordinates as given (no copy chosen).
    QPointF toScreen(const QPointF &world) const;
    // Screen point of a position, on the copy of the world nearest the centre.
    QPointF toScreen(const GeoPoint &point) const;
    // World coordinates under a screen point, x not brought into one world.
    QPointF toWorld(const QPointF &screen) const;
    GeoPoint toGeo(const QPointF &screen) const { return mapprojection::toGeo(toWorld(screen)); }

    // The world coordinates the viewport covers, x not brought into one world.
    QRectF visibleWorld() const;
    // The first and last whole-world shifts whose copy reaches into the viewport.
    std::pair<int, int> visibleCopies() const;

    // Zooms by factor keeping the point under the screen position where it is.
    void zoomAround(const QPointF &screen, double factor);
    void panBy(const QPointF &pixels);
    // Centres on the points (world coordinates on one continuous copy) and takes
    // the closest scale that shows them all with margin pixels to spare.
    void fit(const std::vector<QPointF> &world, double margin);

private:
    QSizeF m_viewport;
    QPointF m_centre{0.5, 0.5};
    double m_scale = MinScale;
};
