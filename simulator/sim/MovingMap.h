// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator window's moving map: north up, the aircraft at the centre with
// its heading, the runways and airports around it and the tower viewpoint.

#include "FlightStatus.h"

#include <QWidget>

class Scenery;

class MovingMap : public QWidget
{
    Q_OBJECT

public:
    static constexpr double MinRangeNm = 1;
    static constexpr double MaxRangeNm = 160;

    explicit MovingMap(const Scenery &scenery, QWidget *parent = nullptr);

    void showStatus(const FlightStatus &status);
    // The distance from the centre to the nearer edge of the map.
    double rangeNm() const { return m_rangeNm; }
    void zoomIn();
    void zoomOut();

    QSize sizeHint() const override { return {640, 560}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointF toScreen(double latitude, double longitude) const;
    double pixelsPerNm() const;
    void paintRangeRings(QPainter &painter) const;
    void paintNorthArrow(QPainter &painter) const;
    void paintAirports(QPainter &painter) const;
    void paintRunways(QPainter &painter) const;
    void paintTower(QPainter &painter) const;
    void paintAircraft(QPainter &painter) const;
    void paintStateBanner(QPainter &painter) const;
    void paintScale(QPainter &painter) const;

    const Scenery &m_scenery;
    FlightStatus m_status;
    double m_rangeNm = 8;
};
