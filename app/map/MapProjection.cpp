// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mapprojection {

// Converts between degrees, Mercator world coordinates and screen pixels, and moves the view over
// the world. Screen conversions depend on the viewport, centre and scale together. Zooming,
// panning and fitting all change the view through setScale and setCentre, which keep its limits,
// and fit and zoomAround set the scale before the centre.
QPointF toWorld(const GeoPoint &point)
{
    const double latitude = std::clamp(point.latitude, -LatitudeLimit, LatitudeLimit);
    const double phi = latitude * std::numbers::pi / 180;
    const double y =
        0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi);
    // Rounding can put the limit itself a hair outside the world.
    return {(point.longitude + 180) / 360, std::clamp(y, 0.0, 1.0)};
}

GeoPoint toGeo(const QPointF &world)
{
    const double y = std::clamp(world.y(), 0.0, 1.0);
    const double latitude =
        std::atan(std::sinh((0.5 - y) * 2 * std::numbers::pi)) * 180 / std::numbers::pi;
    // fmod keeps the sign, leaving a value between -360 and 360 that one turn brings into range: x
    // = -0.25 gives -270 and so 90, the same as x = 0.75.
    double longitude = std::fmod(world.x() * 360 - 180, 360.0);
    if (longitude < -180)
        longitude += 360;
    else if (longitude >= 180)
        longitude -= 360;
    return {latitude, longitude};
}

} // namespace mapprojection

MapView::MapView(const QSizeF &viewport)
    : m_viewport(viewport)
{}

void MapView::setCentre(const QPointF &world)
{
    // floor rather than truncation also wraps negative x: -0.25 becomes 0.75.
    m_centre = {world.x() - std::floor(world.x()), std::clamp(world.y(), 0.0, 1.0)};
}

void MapView::setScale(double scale)
{
    m_scale = std::clamp(scale, MinScale, MaxScale);
}

QPointF MapView::toScreen(const QPointF &world) const
{
    return (world - m_centre) * m_scale + QPointF(m_viewport.width() / 2, m_viewport.height() / 2);
}

QPointF MapView::toScreen(const GeoPoint &point) const
{
    QPointF world = mapprojection::toWorld(point);
    // With the centre at 0.95, a place at 0.05 differs by -0.9, which rounds to -1, so it moves to
    // 1.05, just right of the centre.
    world.rx() -= std::round(world.x() - m_centre.x());
    return toScreen(world);
}

QPointF MapView::toWorld(const QPointF &screen) const
{
    return (screen - QPointF(m_viewport.width() / 2, m_viewport.height() / 2)) / m_scale + m_centre;
}

QRectF MapView::visibleWorld() const
{
    return {toWorld({0, 0}), toWorld({m_viewport.width(), m_viewport.height()})};
}

std::pair<int, int> MapView::visibleCopies() const
{
    // A 640 pixel viewport at scale 256 centred on 0.5 spans -0.75 to 1.75, which gives shifts -1
    // to 1.
    const QRectF world = visibleWorld();
    return {static_cast<int>(std::floor(world.left())),
            static_cast<int>(std::floor(world.right()))};
}

void MapView::zoomAround(const QPointF &screen, double factor)
{
    // Has to be taken before the scale changes. If the scale is already at its limit the drift is
    // zero; near the top or bottom, setCentre's clamp can still let the anchor slip.
    const QPointF anchor = toWorld(screen);
    setScale(m_scale * factor);
    // Put the anchor back under the pointer.
    const QPointF drift = toWorld(screen) - anchor;
    setCentre(m_centre - drift);
}

void MapView::panBy(const QPointF &pixels)
{
    setCentre(m_centre - pixels / m_scale);
}

void MapView::fit(const std::vector<QPointF> &world, double margin)
{
    if (world.empty())
        return;
    // QRectF::united ignores empty rectangles, so the bounds are taken by hand.
    double left = world.front().x(), right = left, top = world.front().y(), bottom = top;
    for (const QPointF &point : world) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
    // At least one pixel, so a margin larger than the viewport cannot make the scale zero or
    // negative.
    const double width = std::max(1.0, m_viewport.width() - 2 * margin);
    const double height = std::max(1.0, m_viewport.height() - 2 * margin);
    // An axis without extent leaves the choice to the other one; a single point gets MaxScale.
    const double sx = bounds.width() > 0 ? width / bounds.width() : MaxScale;
    const double sy = bounds.height() > 0 ? height / bounds.height() : MaxScale;
    setScale(std::min(sx, sy));
    setCentre(bounds.center());
}
