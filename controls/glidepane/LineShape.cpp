// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineShape.h"

#include "OleColor.h"
#include "Twips.h"

#include <QPainter>

#include <algorithm>

namespace uictl {

LineShape::LineShape(QWidget *parent)
    : LineShape(0, 0, 0, 0, parent)
{}

LineShape::LineShape(double x1, double y1, double x2, double y2, QWidget *parent)
    : QWidget(parent)
    , m_x1(x1)
    , m_y1(y1)
    , m_x2(x2)
    , m_y2(y2)
{
    // Mouse events pass through to whatever lies beneath, so the bounding box, which can be far
    // larger than the line itself, blocks no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    placeOverLine();
}

void LineShape::setX1(double x1)
{
    m_x1 = x1;
    placeOverLine();
}

void LineShape::setY1(double y1)
{
    m_y1 = y1;
    placeOverLine();
}

void LineShape::setX2(double x2)
{
    m_x2 = x2;
    placeOverLine();
}

void LineShape::setY2(double y2)
{
    m_y2 = y2;
    placeOverLine();
}

void LineShape::setBorderColor(quint32 color)
{
    m_borderColor = color;
    update();
}

void LineShape::setBorderWidth(int pixels)
{
    // Zero and negative widths become 1; a QPen of width 0 would still draw a one-pixel line, and
    // the margin taken from this value would vanish.
    m_borderWidth = std::max(1, pixels);
    placeOverLine();
}

void LineShape::placeOverLine()
{
    // Half the pen falls on each side of the line, so a full pen width of margin is enough. A line
    // from (0, 0) to (1500, 0) twips with pen 1 gives left -1 and right 101, hence 103 by 3
    // pixels.
    const int margin = m_borderWidth;
    const int left = Twips::toWholePixels(std::min(m_x1, m_x2)) - margin;
    const int top = Twips::toWholePixels(std::min(m_y1, m_y2)) - margin;
    const int right = Twips::toWholePixels(std::max(m_x1, m_x2)) + margin;
    const int bottom = Twips::toWholePixels(std::max(m_y1, m_y2)) + margin;
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    // Swapping two end coordinates can flip the diagonal yet leave the box unchanged, in which
    // case setGeometry alone would not repaint.
    update();
}

void LineShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(OleColor::toColor(m_borderColor, palette()), m_borderWidth));
    // The end points are in the container's coordinates while the painter starts at this widget's
    // corner, so the position is subtracted.
    const QPoint origin = pos();
    painter.drawLine(QPoint(Twips::toWholePixels(m_x1), Twips::toWholePixels(m_y1)) - origin,
                     QPoint(Twips::toWholePixels(m_x2), Twips::toWholePixels(m_y2)) - origin);
}

} // namespace uictl
