// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map's drawing surface: paints the scene, zooms with the wheel around the
// pointer, pans by dragging and with the keys, names the place under the
// pointer and reports a click on one.

#include "MapPainter.h"

#include <QWidget>

class MapCanvas : public QWidget
{
    Q_OBJECT

public:
    // The zoom of one wheel notch or key press.
    static constexpr double ZoomStep = 1.5;

    MapCanvas(const MapScene &scene, QWidget *parent = nullptr);

    MapView &view() { return m_view; }
    const std::vector<DrawnMark> &marks() const { return m_marks; }
    // The place drawn under a point of the canvas, or -1.
    int placeAt(const QPointF &point) const;

Q_SIGNALS:
    // The user moved the map by hand (so following the aircraft stops).
    void movedByHand();
    void placeClicked(int place, const QPoint &globalPosition);
    void hovered(int place, const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const MapScene &m_scene;
    MapView m_view;
    MapPainter m_painter;
    std::vector<DrawnMark> m_marks;
    QPointF m_pressedAt;
    QPointF m_lastDrag;
    bool m_dragging = false;
    bool m_pressed = false;
};
