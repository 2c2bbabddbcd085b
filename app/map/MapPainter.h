// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws one frame of the map: sea and land, borders, the track flown, the route
// with its heading and distance, the places with their names where there is
// room, the tower viewpoint, the aircraft and the link's state.

#include "MapProjection.h"
#include "MapScene.h"
#include "MarkLayout.h"

#include <QCoreApplication>
#include <QFont>
#include <QPixmap>
#include <QStaticText>

#include <unordered_map>

#include <vector>

class QPainter;
class QPolygonF;

class MapPainter
{
    Q_DECLARE_TR_FUNCTIONS(MapPainter)

public:
    // Detailed outlines from this scale on (pixels per world width).
    static constexpr double DetailedScale = 4096;

    MapPainter();

    // Paints the frame and returns the place marks drawn, in drawing order.
    std::vector<DrawnMark> paint(QPainter &painter, const MapView &view, const MapScene &scene);

private:
    enum Stamp
    {
        Airport,
        OtherPlace,
        Departure,
        Destination,
        SearchResult,
        StampCount
    };

    void paintLand(QPainter &painter, const MapView &view, const MapScene &scene) const;
    void paintBorders(QPainter &painter, const MapView &view, const MapScene &scene) const;
    void paintWorldLine(QPainter &painter, const MapView &view,
                        const std::vector<QPointF> &line) const;
    std::vector<DrawnMark> paintPlaces(QPainter &painter, const MapView &view,
                                       const MapScene &scene) const;
    void paintLabels(QPainter &painter, const MapView &view, const MapScene &scene,
                     const std::vector<DrawnMark> &marks) const;
    void paintRouteFigures(QPainter &painter, const MapView &view, const MapScene &scene) const;
    void paintTower(QPainter &painter, const MapView &view, const GeoPoint &tower) const;
    void paintAircraft(QPainter &painter, const MapView &view, const AircraftFix &fix) const;
    void paintLinkState(QPainter &painter, const MapView &view, const MapScene &scene) const;

    Stamp stampFor(const MapScene &scene, int place) const;
    const QStaticText &labelFor(const MapPlace &place) const;

    QFont m_labelFont;
    QFont m_bannerFont;
    std::array<QPixmap, StampCount> m_stamps;
    std::array<double, StampCount> m_radius{};
    mutable std::unordered_map<int, QStaticText> m_labels; // by locid
};
