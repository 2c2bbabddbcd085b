// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// How far a press may wander and still count as a click, and how near a mark
// the pointer must come to pick it.
constexpr double ClickSlack = 4;
constexpr double PickSlack = 4;

} // namespace

MapCanvas::MapCanvas(const MapScene &scene, QWidget *parent)
    : QWidget(parent)
    , m_scene(scene)
{
    // The scene is held by reference and must outlive the canvas.
    setObjectName(QStringLiteral("picmap"));
    // Without tracking, moves arrive only while a button is held, and hovering would report
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole canvas;
    // MapPainter::paint starts by filling the viewport.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 240);
}

// Searches the marks of the last paint, so a place that was not drawn cannot be picked, and before
// the first paint the answer is -1.
int MapCanvas::placeAt(const QPointF &point) const
{
    return pickMark(m_marks, point, PickSlack).value_or(-1);
}

void MapCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_marks = m_painter.paint(painter, m_view, m_scene);
}

void MapCanvas::resizeEvent(QResizeEvent *)
{
    m_view.setViewport(size());
}

void MapCanvas::wheelEvent(QWheelEvent *event)
{
    // A wheel notch is 120 units. Finer devices send parts of it: 60 units give half a notch and a
    // zoom of about 1.22.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    m_view.zoomAround(event->position(), std::pow(ZoomStep, notches));
    update();
    event->accept();
}

void MapCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressedAt = m_lastDrag = event->position();
}

void MapCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        // 3 pixels across and 2 down make 5, which starts a drag. m_lastDrag is still the press
        // point then, so the first pan makes up for the slack.
        if (!m_dragging && (event->position() - m_pressedAt).manhattanLength() > ClickSlack) {
            m_dragging = true;
            Q_EMIT movedByHand();
        }
        if (m_dragging) {
            m_view.panBy(event->position() - m_lastDrag);
            m_lastDrag = event->position();
            update();
        }
        return;
    }
    // Sent with -1 as well when no place is under the pointer.
    Q_EMIT hovered(placeAt(event->position()), event->globalPosition().toPoint());
}

void MapCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging)
        return;
    const int place = placeAt(event->position());
    if (place >= 0)
        Q_EMIT placeClicked(place, event->globalPosition().toPoint());
}

void MapCanvas::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double stepX = width() / 8.0;
    const double stepY = height() / 8.0;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_view.zoomAround(centre, ZoomStep);
        break;
    case Qt::Key_Minus:
        m_view.zoomAround(centre, 1 / ZoomStep);
        break;
    case Qt::Key_Left:
        // The map's content moves right, so the view travels left.
        m_view.panBy({stepX, 0});
        Q_EMIT movedByHand();
        break;
    case Qt::Key_Right:
        m_view.panBy({-stepX, 0});
        Q_EMIT movedByHand();
        break;
    case Qt::Key_Up:
        m_view.panBy({0, stepY});
        Q_EMIT movedByHand();
        break;
    case Qt::Key_Down:
        m_view.panBy({0, -stepY});
        Q_EMIT movedByHand();
        break;
    default:
        // Unused keys go on to the base class, which lets the parent widget have them.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}
