// SPDX-License-Identifier: GPL-3.0-or-later
// The heading strip under the mouse: the popup menu opened by rapid movement over
// its overlays, and dragging the strip by cmdmove.
#include "fomlonglatcall.h"
#include "kit/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace {

// Faster than this, in twips per second along either axis, opens the menu.
const double RapidSpeed = 11000;

QPointF twipsAt(const QMouseEvent *event)
{
    return event->position() * TwipsPerPixel;
}

} // namespace

bool fomlonglatcall::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cmdmove) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                cmdmove_MouseDown();
            break;
        case QEvent::MouseMove: {
            const QPointF at = twipsAt(static_cast<QMouseEvent *>(event));
            cmdmove_MouseMove(at.x(), at.y());
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                cmdmove_MouseUp();
            break;
        default:
            break;
        }
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        for (size_t index = 0; index < m_lblpop.size(); ++index) {
            if (watched == m_lblpop[index]) {
                const QPointF at = twipsAt(static_cast<QMouseEvent *>(event));
                lblpop_MouseMove(static_cast<int>(index), at.x(), at.y());
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The speed is measured between successive moves by the time of day; moves at
// the same clock reading cannot be measured and leave no trace.
void fomlonglatcall::lblpop_MouseMove(int /*index*/, double x, double y)
{
    const float now = m_hooks.clock();
    if (now == m_lasttime)
        return;
    const double elapsed = static_cast<double>(now) - static_cast<double>(m_lasttime);
    if (std::abs(m_lastx - x) / elapsed > RapidSpeed ||
        std::abs(m_lasty - y) / elapsed > RapidSpeed)
        openPopup();
    m_lastx = x;
    m_lasty = y;
    m_lasttime = now;
}

// The grab point is the button's own place in the strip, so the first move
// brings that corner of the button under the pointer and the strip follows it.
void fomlonglatcall::cmdmove_MouseDown()
{
    m_grableft = m_cmdmove->x() * TwipsPerPixel;
    m_grabtop = m_cmdmove->y() * TwipsPerPixel;
    m_dragging = true;
}

void fomlonglatcall::cmdmove_MouseMove(double pointerX, double pointerY)
{
    if (!m_canmove || !m_dragging)
        return;
    const QPoint at = pos();
    move(twips(at.x() * TwipsPerPixel + pointerX - m_grableft),
         twips(at.y() * TwipsPerPixel + pointerY - m_grabtop));
}

void fomlonglatcall::cmdmove_MouseUp()
{
    m_dragging = false;
}
