// SPDX-License-Identifier: GPL-3.0-or-later
#include "MovingMap.h"

#include "GeoMath.h"
#include "Scenery.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace {

// Draws a map around the aircraft from the last status it was given. showStatus and the zoom
// methods only change m_status or m_rangeNm and ask for a repaint; paintEvent then draws the whole
// picture anew, layer by layer from back to front. pixelsPerNm sets the scale and toScreen places
// positions with it, so the layers line up at any range. Pen, brush and font carry over from one
// layer to the next, so a layer must set or restore what the following ones count on.
const QColor Ground(0x1f, 0x2d, 0x24);
const QColor Ring(0x3d, 0x55, 0x47);
const QColor RunwayColour(0xc8, 0xcc, 0xd0);
const QColor AirportColour(0x7f, 0xb6, 0xe0);
const QColor AircraftColour(0xff, 0xd2, 0x3f);
const QColor TowerColour(0xe0, 0x6c, 0xd8);
const QColor AutopilotColour(0x4d, 0xd0, 0xe1);
const QColor TextColour(0xe8, 0xec, 0xe8);

// A pointer from the centre toward an angle, the given length in pixels.
QPointF along(QPointF from, double trueDegrees, double length)
{
    const double r = GeoMath::radians(trueDegrees);
    // Angles run clockwise from north, and screen y grows downwards, hence the minus: 0 degrees
    // goes straight up, and 90 degrees with length 10 moves 10 pixels to the right.
    return from + QPointF(std::sin(r) * length, -std::cos(r) * length);
}

// The name without the area in brackets that the store puts before it.
QString shortName(const QString &name)
{
    // "[Area] Field" becomes "Field". A name without a leading bracket, or with one that is never
    // closed, stays as it is.
    const qsizetype close = name.startsWith(QLatin1Char('[')) ? name.indexOf(QLatin1Char(']')) : -1;
    return close < 0 ? name : name.mid(close + 1).trimmed();
}

} // namespace

MovingMap::MovingMap(const Scenery &scenery, QWidget *parent)
    : QWidget(parent)
    , m_scenery(scenery)
{
    setMinimumSize(320, 280);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget, which its fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MovingMap::showStatus(const FlightStatus &status)
{
    m_status = status;
    update();
}

void MovingMap::zoomIn()
{
    // From 8 nm the steps are 4, 2 and 1, where it stays.
    m_rangeNm = std::max(MinRangeNm, m_rangeNm / 2);
    update();
}

void MovingMap::zoomOut()
{
    // From 8 nm the steps are 16, 32, 64, 128 and then 160 instead of 256. Zooming in from there
    // halves 160, giving 80 and 40, not the earlier steps.
    m_rangeNm = std::min(MaxRangeNm, m_rangeNm * 2);
    update();
}

void MovingMap::wheelEvent(QWheelEvent *event)
{
    // A purely sideways scroll has a y of 0 and changes nothing.
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
}

double MovingMap::pixelsPerNm() const
{
    // Half the shorter side stands for the range: a map of 640 by 560 pixels at 8 nm gives 280 / 8
    // = 35 pixels per nautical mile.
    return std::min(width(), height()) / 2.0 / m_rangeNm;
}

QPointF MovingMap::toScreen(double latitude, double longitude) const
{
    const GeoMath::Offset offset =
        GeoMath::offsetBetween(m_status.latitude, m_status.longitude, latitude, longitude);
    // North is subtracted because screen y grows downwards. The aircraft's own position has offset
    // 0 and lands on the centre.
    return QPointF(rect().center()) +
           QPointF(offset.eastNm * pixelsPerNm(), -offset.northNm * pixelsPerNm());
}

void MovingMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Ground);
    paintRangeRings(painter);
    paintAirports(painter);
    paintRunways(painter);
    paintTower(painter);
    // The aircraft comes after the scenery and the tower so that they do not cover it; the banner
    // comes last, over everything.
    paintAircraft(painter);
    paintScale(painter);
    paintStateBanner(painter);
}

void MovingMap::paintRangeRings(QPainter &painter) const
{
    const QPointF centre = rect().center();
    // This works out to half the shorter side whatever the range, so zooming changes the rings'
    // labels and not their size.
    const double radius = m_rangeNm * pixelsPerNm();
    painter.setPen(QPen(Ring, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.drawEllipse(centre, radius / 2, radius / 2);

    painter.setPen(TextColour);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    // On the rings' south-east side, where the track line rarely is.
    const QPointF diagonal(std::sqrt(0.5), std::sqrt(0.5));
    // diagonal has length 1, so diagonal * radius lies exactly on the ring; the small shift moves
    // the text just outside it.
    painter.drawText(centre + diagonal * radius + QPointF(4, 12), tr("%1 nm").arg(m_rangeNm));
    painter.drawText(centre + diagonal * radius / 2 + QPointF(4, 12),
                     tr("%1 nm").arg(m_rangeNm / 2));
    paintNorthArrow(painter);
}

void MovingMap::paintNorthArrow(QPainter &painter) const
{
    const QPointF tip(width() - 28, 14);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(7, 18));
    // This point lies above the two lower corners and gives the arrow its notch.
    arrow.lineTo(tip + QPointF(0, 13));
    arrow.lineTo(tip + QPointF(-7, 18));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(TextColour);
    painter.drawPath(arrow);
    painter.setPen(TextColour);
    painter.setFont(font());
    painter.drawText(QRectF(tip.x() - 10, tip.y() + 20, 20, 16), Qt::AlignCenter, tr("N"));
}

void MovingMap::paintAirports(QPainter &painter) const
{
    // The range reaches only to the nearer edge. The corners of a square map are about 1.41 ranges
    // away, so airports are looked for a little further out.
    const double reach = m_rangeNm * 1.5;
    painter.setFont(font());
    for (const SceneryAirport &airport : m_scenery.airports()) {
        if (GeoMath::distanceNm(m_status.latitude, m_status.longitude, airport.latitude,
                                airport.longitude) > reach)
            continue;
        const QPointF at = toScreen(airport.latitude, airport.longitude);
        painter.setPen(QPen(AirportColour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 6, 6);
        painter.setPen(AirportColour);
        painter.drawText(at + QPointF(9, 16), shortName(airport.name));
    }
}

void MovingMap::paintRunways(QPainter &painter) const
{
    const double reach = m_rangeNm * 1.5;
    const std::vector<int> near =
        m_scenery.runwaysNear(m_status.latitude, m_status.longitude, reach);
    // The width is to scale but at least 3 pixels, so that runways stay visible when zoomed out.
    const double runwayWidth =
        std::max(3.0, 2 * Scenery::RunwayHalfWidthFeet / GeoMath::FeetPerNm * pixelsPerNm());
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    for (const int index : near) {
        const SceneryRunway &runway = m_scenery.runways().at(size_t(index));
        // The stored position is the end where the runway starts, not its middle; the far end
        // follows from heading and length. A runway of one nautical mile is 35 pixels long at 35
        // pixels per mile.
        const QPointF start = toScreen(runway.latitude, runway.longitude);
        const double length = runway.lengthFeet / GeoMath::FeetPerNm * pixelsPerNm();
        const QPointF end = along(start, runway.trueHeading, length);
        // A flat cap ends the line at its end points; a square one would lengthen the runway by
        // half its width at each end.
        painter.setPen(QPen(RunwayColour, runwayWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(start, end);
        // Designators are left out beyond 20 nm. Adding 180 degrees puts the text 14 pixels behind
        // the runway's start, off the strip.
        if (m_rangeNm <= 20) {
            painter.setPen(TextColour);
            painter.drawText(along(start, runway.trueHeading + 180, 14) + QPointF(-8, 4),
                             runway.designator);
        }
    }
    // The tower label and the scale set no font of their own and rely on this reset.
    painter.setFont(font());
}

void MovingMap::paintTower(QPainter &painter) const
{
    // Both coordinates at exactly 0 count as no tower position.
    if (m_status.towerLatitude == 0 && m_status.towerLongitude == 0)
        return;
    QPointF at = toScreen(m_status.towerLatitude, m_status.towerLongitude);
    // A viewpoint off the map is shown on its edge, in its direction.
    const QRectF inner = QRectF(rect()).adjusted(12, 12, -12, -12);
    const bool offMap = !inner.contains(at);
    if (offMap) {
        // x and y are limited separately, so a viewpoint far to the north-east ends up in the top
        // right corner. The triangle is then drawn hollow to tell it from one at its true place.
        at.setX(std::clamp(at.x(), inner.left(), inner.right()));
        at.setY(std::clamp(at.y(), inner.top(), inner.bottom()));
    }
    QPainterPath tower;
    tower.moveTo(at + QPointF(0, -9));
    tower.lineTo(at + QPointF(7, 6));
    tower.lineTo(at + QPointF(-7, 6));
    tower.closeSubpath();
    painter.setPen(QPen(TowerColour, 1.5));
    painter.setBrush(offMap ? QBrush(Qt::NoBrush) : QBrush(TowerColour));
    painter.drawPath(tower);
    painter.setPen(TowerColour);
    const QString label = tr("Tower %1 ft").arg(qRound(m_status.towerAltitudeFeet));
    // The label moves to the left when it would run off the map: at x 600, 60 pixels wide on a 640
    // pixel map, it would end at 670, so it starts at 530 instead.
    const double x = at.x() + 10 + painter.fontMetrics().horizontalAdvance(label) > width()
                         ? at.x() - 10 - painter.fontMetrics().horizontalAdvance(label)
                         : at.x() + 10;
    painter.drawText(QPointF(x, at.y() + 4), label);
}

void MovingMap::paintAircraft(QPainter &painter) const
{
    const QPointF centre = rect().center();
    // One minute of travel ahead, and the autopilot's heading when it holds one.
    const double minuteAhead = m_status.airspeedKnots / 60.0 * pixelsPerNm();
    if (minuteAhead > 1) {
        painter.setPen(QPen(AircraftColour, 1.5, Qt::DotLine));
        painter.drawLine(centre, along(centre, m_status.trueHeading, minuteAhead));
    }
    if (m_status.autopilotMaster && m_status.headingHold) {
        // The autopilot's heading is magnetic and the map is drawn to true north, so the variation
        // is added.
        const double bugTrue = m_status.autopilotHeading + m_status.magneticVariation;
        const double radius = m_rangeNm * pixelsPerNm();
        painter.setPen(QPen(AutopilotColour, 2));
        // A short mark across the outer ring, from 10 pixels inside it to 6 outside.
        painter.drawLine(along(centre, bugTrue, radius - 10), along(centre, bugTrue, radius + 6));
    }

    painter.save();
    // Moving the origin must come before turning; the other way round, the centre itself would
    // swing around the window's corner. The outline below is drawn about the origin with its nose
    // up, so a rotation by the true heading points it the right way.
    painter.translate(centre);
    painter.rotate(m_status.trueHeading);
    QPainterPath plane;
    plane.moveTo(0, -14);
    plane.lineTo(2.5, -6);
    plane.lineTo(13, 1);
    plane.lineTo(13, 4);
    plane.lineTo(2.5, 1);
    plane.lineTo(2, 9);
    plane.lineTo(6, 12);
    plane.lineTo(6, 14);
    plane.lineTo(0, 12.5);
    plane.lineTo(-6, 14);
    plane.lineTo(-6, 12);
    plane.lineTo(-2, 9);
    plane.lineTo(-2.5, 1);
    plane.lineTo(-13, 4);
    plane.lineTo(-13, 1);
    plane.lineTo(-2.5, -6);
    plane.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_status.crashed ? QColor(Qt::red) : AircraftColour);
    painter.drawPath(plane);
    painter.restore();
}

void MovingMap::paintScale(QPainter &painter) const
{
    // The bar is a quarter of the range: 2 nm at a range of 8, or 70 pixels at 35 pixels per mile.
    const double nm = m_rangeNm / 4;
    const double length = nm * pixelsPerNm();
    const QPointF left(14, height() - 16);
    painter.setPen(QPen(TextColour, 2));
    painter.drawLine(left, left + QPointF(length, 0));
    painter.drawLine(left + QPointF(0, -4), left + QPointF(0, 4));
    painter.drawLine(left + QPointF(length, -4), left + QPointF(length, 4));
    painter.drawText(left + QPointF(0, -8), tr("%1 nm").arg(nm));
}

void MovingMap::paintStateBanner(QPainter &painter) const
{
    // Several states can hold at once and are then shown side by side in this order.
    QStringList states;
    if (m_status.crashed)
        states << tr("CRASHED");
    if (m_status.paused)
        states << tr("PAUSED");
    if (m_status.slewing)
        states << tr("SLEWING");
    if (m_status.landing)
        states << tr("AUTOLAND");
    if (m_status.overspeed)
        states << tr("OVERSPEED");
    if (states.isEmpty())
        return;
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    painter.setFont(bold);
    const QString text = states.join(QStringLiteral("   "));
    // The rectangle is relative to the text's baseline, so only its size matters here; moveCenter
    // gives it its place.
    QRectF box = painter.fontMetrics().boundingRect(text);
    box.adjust(-12, -6, 12, 6);
    box.moveCenter(QPointF(width() / 2.0, 44));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_status.crashed ? QColor(0xb0, 0x20, 0x20, 220) : QColor(0, 0, 0, 170));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.setFont(font());
}
