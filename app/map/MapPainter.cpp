// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapPainter.h"

#include "GreatCircle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Draws the scene from back to front: sea, land and borders, route and track, place marks, labels,
// then the banners, tower and aircraft. The view turns world coordinates into pixels, and since
// the world repeats sideways, outlines, lines and places are drawn once for each copy in sight.
// paintPlaces records where its marks landed; paintLabels names places from that list, and the
// caller receives it to find the place under the pointer. Stamps are rendered once at construction
// and label layouts are cached by place, so a repaint mostly copies finished pictures.
const QColor SeaColour(0xaa, 0xc8, 0xe0);
const QColor BeyondColour(0xd4, 0xdc, 0xe4);
const QColor LandColour(0xf1, 0xec, 0xdc);
const QColor BorderColour(0xa8, 0x98, 0x90);
const QColor TrackColour(0xe0, 0x70, 0x10);
const QColor RouteColour(0xc0, 0x20, 0xa0);
const QColor AirportColour(0x20, 0x50, 0xa0);
const QColor OtherColour(0x60, 0x70, 0x60);
const QColor DepartureColour(0x10, 0x90, 0x30);
const QColor DestinationColour(0xd0, 0x20, 0x20);
const QColor SearchColour(0xff, 0xc0, 0x00);
const QColor TowerColour(0xa0, 0x30, 0xc0);
const QColor AircraftColour(0x10, 0x10, 0x10);
const QColor LabelColour(0x20, 0x20, 0x30);

// How far outside the viewport outlines are still followed, so that a clipped
// edge and its stroke never show.
constexpr double ClipMargin = 4;

// Cuts a closed ring to the rectangle (one pass per edge of it); the fill inside
// the rectangle stays as it was, with far fewer points for the rasteriser.
template <typename Inside, typename Cross>
void clipPass(const QPolygonF &in, QPolygonF &out, Inside inside, Cross cross)
{
    // The output is emptied before the input is read, so the two must be different polygons.
    out.clear();
    if (in.isEmpty())
        return;
    // Starting from the last point tests the closing edge, from last to first, along with the
    // others.
    QPointF previous = in.last();
    bool previousInside = inside(previous);
    for (const QPointF &point : in) {
        const bool pointInside = inside(point);
        // The crossing goes in before the point, which keeps the ring's order. With a left edge at
        // 0, going from (-10, 0) to (10, 20) adds (0, 10) and then (10, 20).
        if (pointInside != previousInside)
            out.append(cross(previous, point));
        if (pointInside)
            out.append(point);
        previous = point;
        previousInside = pointInside;
    }
}

// Each pass reads what the one before it wrote. With four passes taking turns between the two
// polygons, the result ends up in ring; scratch is there to be reused, so that its memory serves
// many rings.
void clipToRect(QPolygonF &ring, QPolygonF &scratch, const QRectF &rect)
{
    // The crossing is asked for only between points on different sides of the edge, so their x
    // values differ and the divisor is not zero. The same holds for y in atY.
    const auto atX = [](double x) {
        return [x](const QPointF &a, const QPointF &b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    const auto atY = [](double y) {
        return [y](const QPointF &a, const QPointF &b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    clipPass(
        ring, scratch, [&](const QPointF &p) { return p.x() >= rect.left(); }, atX(rect.left()));
    clipPass(
        scratch, ring, [&](const QPointF &p) { return p.x() <= rect.right(); }, atX(rect.right()));
    clipPass(
        ring, scratch, [&](const QPointF &p) { return p.y() >= rect.top(); }, atY(rect.top()));
    clipPass(
        scratch, ring, [&](const QPointF &p) { return p.y() <= rect.bottom(); },
        atY(rect.bottom()));
}

QPolygonF toScreen(const MapView &view, const std::vector<QPointF> &world, double shift)
{
    QPolygonF screen;
    screen.reserve(static_cast<qsizetype>(world.size()));
    const double scale = view.scale();
    // The view is asked once for the place of the shifted origin. Each point then needs a
    // multiplication and an addition, which counts for outlines of many points. shift is in whole
    // worlds.
    const QPointF origin = view.toScreen(QPointF(shift, 0));
    for (const QPointF &point : world)
        screen.append(QPointF(origin.x() + point.x() * scale, origin.y() + point.y() * scale));
    return screen;
}

// The ring is stroked half inside and half outside its path, so the path is drawn in by half the
// ring's width. For radius 3.5 and ring 1 the path has radius 3, its outer edge lies at 3.5, and
// the picture is 9 pixels wide with the margin.
QPixmap stamp(double radius, const QColor &fill, const QColor &ring, double ringWidth, bool diamond)
{
    const int side = static_cast<int>(std::ceil(2 * radius + 2));
    QPixmap pixmap(side, side);
    // A new pixmap has undefined content, which would show around the mark.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, ringWidth));
    painter.setBrush(fill);
    const QPointF centre(side / 2.0, side / 2.0);
    const double r = radius - ringWidth / 2;
    if (diamond)
        painter.drawPolygon(QPolygonF({centre + QPointF(0, -r), centre + QPointF(r, 0),
                                       centre + QPointF(0, r), centre + QPointF(-r, 0)}));
    else
        painter.drawEllipse(centre, r, r);
    return pixmap;
}

} // namespace

// QPixmap needs a running QGuiApplication, so a painter cannot be made before one exists.
MapPainter::MapPainter()
{
    m_labelFont.setPointSizeF(7.5);
    m_bannerFont.setPointSizeF(11);
    m_bannerFont.setBold(true);
    // Indexed by Stamp, so the order must follow that type's values. It is set before the stamps,
    // which read their sizes from it; paintPlaces uses the same sizes for picking and for keeping
    // labels clear.
    m_radius = {3.5, 3, 7, 7, 6};
    m_stamps[Airport] = stamp(m_radius[Airport], AirportColour, Qt::white, 1, false);
    m_stamps[OtherPlace] = stamp(m_radius[OtherPlace], OtherColour, Qt::white, 1, true);
    m_stamps[Departure] = stamp(m_radius[Departure], DepartureColour, Qt::white, 2, false);
    m_stamps[Destination] = stamp(m_radius[Destination], DestinationColour, Qt::white, 2, false);
    m_stamps[SearchResult] = stamp(m_radius[SearchResult], SearchColour, Qt::black, 1.5, false);
}

std::vector<DrawnMark> MapPainter::paint(QPainter &painter, const MapView &view,
                                         const MapScene &scene)
{
    const QRectF viewport(QPointF(0, 0), view.viewport());
    painter.fillRect(viewport, BeyondColour);
    // The sea: the world's own height, every copy across.
    const double top = view.toScreen(QPointF(0, 0)).y();
    const double bottom = view.toScreen(QPointF(0, 1)).y();
    // Zoomed in, the world is far taller than the window, so the rectangle is cut to the viewport.
    painter.fillRect(QRectF(QPointF(0, top), QPointF(viewport.right(), bottom)) & viewport,
                     SeaColour);

    if (scene.outlines) {
        paintLand(painter, view, scene);
        paintBorders(painter, view, scene);
    }
    // Switched on after the outlines. MapCanvas passes a fresh painter, so land and borders are
    // drawn without the cost of smoothing.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(RouteColour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto &piece : scene.route)
        paintWorldLine(painter, view, piece);
    // The track flown over the route, so that straying from it shows.
    if (scene.track && scene.track->world().size() > 1) {
        painter.setPen(QPen(TrackColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        paintWorldLine(painter, view, scene.track->world());
    }

    // Stays empty without places. paintLabels then returns before it touches scene.places, and
    // nothing can be picked on the canvas.
    std::vector<DrawnMark> marks;
    if (scene.places)
        marks = paintPlaces(painter, view, scene);
    paintLabels(painter, view, scene, marks);
    paintRouteFigures(painter, view, scene);
    if (scene.tower)
        paintTower(painter, view, *scene.tower);
    if (scene.aircraft)
        paintAircraft(painter, view, *scene.aircraft);
    // Comes last so that nothing on the map covers the notice.
    paintLinkState(painter, view, scene);
    return marks;
}

void MapPainter::paintLand(QPainter &painter, const MapView &view, const MapScene &scene) const
{
    const bool detailed = view.scale() >= DetailedScale;
    const auto &rings =
        scene.outlines->layer(detailed ? WorldOutlines::DetailedLand : WorldOutlines::CoarseLand);
    const QRectF clip = QRectF(QPointF(0, 0), view.viewport())
                            .adjusted(-ClipMargin, -ClipMargin, ClipMargin, ClipMargin);
    const QRectF seen = view.visibleWorld();
    QPainterPath land;
    // With this rule a ring lying inside another cuts a hole in it instead of being filled over.
    land.setFillRule(Qt::OddEvenFill);
    QPolygonF scratch;
    // Outlines reach up to one world east of their copy, so one copy more to the west.
    const auto [first, last] = view.visibleCopies();
    for (int copy = first - 1; copy <= last; ++copy) {
        // Moves the visible window into this copy's own coordinates: for copy 1, a window from 1.2
        // to 1.5 becomes 0.2 to 0.5 and can be compared with the stored bounds.
        const QRectF seenHere = seen.translated(-copy, 0);
        for (const OutlineLine &ring : rings) {
            // QRectF::intersects is false for bounds without width or height. The corner test lets
            // such a flat outline through when it starts inside the window.
            if (!ring.bounds.intersects(seenHere) && !seenHere.contains(ring.bounds.topLeft()))
                continue;
            QPolygonF screen = toScreen(view, ring.points, copy);
            clipToRect(screen, scratch, clip);
            // Fewer than three points enclose no area; a ring wholly outside the clip comes back
            // empty.
            if (screen.size() > 2)
                land.addPolygon(screen);
        }
    }
    painter.fillPath(land, LandColour);
}

void MapPainter::paintBorders(QPainter &painter, const MapView &view, const MapScene &scene) const
{
    const bool detailed = view.scale() >= DetailedScale;
    const auto &lines = scene.outlines->layer(detailed ? WorldOutlines::DetailedBorders
                                                       : WorldOutlines::CoarseBorders);
    painter.setPen(QPen(BorderColour, 1));
    const QRectF seen = view.visibleWorld();
    // Outlines reach up to one world east of their copy, so one copy more to the west.
    const auto [first, last] = view.visibleCopies();
    for (int copy = first - 1; copy <= last; ++copy) {
        const QRectF seenHere = seen.translated(-copy, 0);
        // The same two tests as for land, but the line goes to the painter whole: cutting it as a
        // closed ring would add edges along the window.
        for (const OutlineLine &line : lines)
            if (line.bounds.intersects(seenHere) || seenHere.contains(line.bounds.topLeft()))
                painter.drawPolyline(toScreen(view, line.points, copy));
    }
}

void MapPainter::paintWorldLine(QPainter &painter, const MapView &view,
                                const std::vector<QPointF> &line) const
{
    // The line may run past either end of one world: draw it on every copy that
    // shows, and only the runs of segments that reach into the viewport, so the
    // stroker never follows a route thousands of screens long.
    const QRectF clip = QRectF(QPointF(0, 0), view.viewport())
                            .adjusted(-ClipMargin, -ClipMargin, ClipMargin, ClipMargin);
    const auto [first, last] = view.visibleCopies();
    QPolygonF run;
    // One copy more on each side, because a line's x may leave 0 to 1 both ways. A line from 0.9
    // to 1.1 shows on copy -1 at -0.1 to 0.1, and one that reaches -0.1 shows on the copy after
    // the last.
    for (int copy = first - 1; copy <= last + 1; ++copy) {
        const QPolygonF screen = toScreen(view, line, copy);
        for (qsizetype i = 1; i < screen.size(); ++i) {
            const QPointF &a = screen[i - 1];
            const QPointF &b = screen[i];
            // Compares the box around the segment with the clip. A slanted segment that just
            // misses a corner may pass and be drawn for nothing, but one that reaches into the
            // view is not dropped.
            if (std::max(a.x(), b.x()) >= clip.left() && std::min(a.x(), b.x()) <= clip.right() &&
                std::max(a.y(), b.y()) >= clip.top() && std::min(a.y(), b.y()) <= clip.bottom()) {
                // A run opens with the start of its first segment, even if that lies outside, so
                // the line enters the view from the right direction.
                if (run.isEmpty())
                    run.append(screen[i - 1]);
                run.append(screen[i]);
            } else if (!run.isEmpty()) {
                // The run ends here, since joining it to the next visible segment would draw a
                // line that is not part of the route.
                painter.drawPolyline(run);
                run.clear();
            }
        }
        // A line that ends within the view has no segment outside to close its last run.
        if (!run.isEmpty())
            painter.drawPolyline(run);
        run.clear();
    }
}

// The order of the tests decides when several apply: a place that is both the destination and a
// search result gets the destination's stamp. Route ends are matched by locid, search results by
// their index in places().
MapPainter::Stamp MapPainter::stampFor(const MapScene &scene, int place) const
{
    const int locid = scene.places->places()[static_cast<size_t>(place)].locid;
    if (scene.destination && scene.destination->locid == locid)
        return Destination;
    if (scene.departure && scene.departure->locid == locid)
        return Departure;
    if (std::find(scene.searchResults.begin(), scene.searchResults.end(), place) !=
        scene.searchResults.end())
        return SearchResult;
    return scene.places->places()[static_cast<size_t>(place)].isairport ? Airport : OtherPlace;
}

std::vector<DrawnMark> MapPainter::paintPlaces(QPainter &painter, const MapView &view,
                                               const MapScene &scene) const
{
    const std::vector<int> pins = scene.pinned();
    // A set, because each drawn place is looked up in it.
    const std::unordered_set<int> pinned(pins.begin(), pins.end());
    const std::vector<int> drawn = scene.places->toDraw(view.scale(), pins);
    const QSizeF size = view.viewport();
    const auto [first, last] = view.visibleCopies();
    std::vector<DrawnMark> marks;
    for (int index : drawn) {
        const MapPlace &place = scene.places->places()[static_cast<size_t>(index)];
        // Skips the walk through the search results for ordinary places. It relies on
        // scene.pinned() listing each place that needs a special stamp; one left out would be
        // drawn as a plain airport or other place.
        const Stamp kind = pinned.contains(index) ? stampFor(scene, index)
                                                  : (place.isairport ? Airport : OtherPlace);
        const QPixmap &pixmap = m_stamps[kind];
        for (int copy = first; copy <= last; ++copy) {
            const QPointF at = view.toScreen(place.world + QPointF(copy, 0));
            const double r = m_radius[kind];
            // The margin of one radius keeps marks that are only partly in view.
            if (at.x() < -r || at.y() < -r || at.x() > size.width() + r ||
                at.y() > size.height() + r)
                continue;
            painter.drawPixmap(
                QPointF(at.x() - pixmap.width() / 2.0, at.y() - pixmap.height() / 2.0), pixmap);
            // One mark per visible copy, so a place can appear several times with the same index,
            // and each of its pictures can be picked.
            marks.push_back({at, r, index});
        }
    }
    // Route ends typed in or read from the aircraft have no place mark of their own.
    for (const auto &[end, kind] :
         {std::pair{scene.departure, Departure}, std::pair{scene.destination, Destination}}) {
        // A locid of 0 marks such an end. It gets a stamp but no DrawnMark, so it has no label and
        // cannot be clicked.
        if (end && end->locid == 0) {
            const QPointF at = view.toScreen(end->position);
            const QPixmap &pixmap = m_stamps[kind];
            painter.drawPixmap(
                QPointF(at.x() - pixmap.width() / 2.0, at.y() - pixmap.height() / 2.0), pixmap);
        }
    }
    return marks;
}

void MapPainter::paintLabels(QPainter &painter, const MapView &view, const MapScene &scene,
                             const std::vector<DrawnMark> &marks) const
{
    if (marks.empty())
        return;
    // Pinned places (drawn last) are named first, then the rest by importance.
    std::vector<const DrawnMark *> order;
    // Holds pointers into marks, so only the order of the pointers changes; marks itself keeps its
    // drawing order.
    order.reserve(marks.size());
    for (const DrawnMark &mark : marks)
        order.push_back(&mark);
    // Stable, so that within both groups the places keep the order in which they were drawn.
    std::stable_partition(order.begin(), order.end(), [&](const DrawnMark *mark) {
        return stampFor(scene, mark->place) != Airport &&
               stampFor(scene, mark->place) != OtherPlace;
    });
    // More labels than fit on a screen are never placed; stop asking early.
    constexpr size_t MostLabels = 400;
    // Cut after the partition, so the special places survive it: with 1000 marks, 3 of them
    // special, those 3 and the first 397 others remain.
    if (order.size() > MostLabels)
        order.resize(MostLabels);

    std::vector<LabelRequest> requests;
    // These point into m_labels, so its entries must stay where they are while labelFor adds more.
    // texts and requests run in step, one entry of each per mark.
    std::vector<const QStaticText *> texts;
    for (const DrawnMark *mark : order) {
        texts.push_back(&labelFor(scene.places->places()[static_cast<size_t>(mark->place)]));
        // The 4 pixels of extra width leave 2 on either side, as the text is drawn 2 pixels in
        // from the left of its box.
        requests.push_back({mark->at, mark->radius, texts.back()->size() + QSizeF(4, 0)});
    }
    std::vector<QRectF> obstacles;
    obstacles.reserve(marks.size());
    // Built from the full list, not the shortened order, so that labels also keep clear of marks
    // that get no label.
    for (const DrawnMark &mark : marks)
        obstacles.emplace_back(mark.at - QPointF(mark.radius, mark.radius),
                               QSizeF(2 * mark.radius, 2 * mark.radius));
    // The answer has one entry per request, at the same index; an entry without a value is a label
    // that is not drawn.
    const auto placed = placeLabels(requests, QRectF(QPointF(0, 0), view.viewport()), obstacles);
    painter.setFont(m_labelFont);
    painter.setPen(LabelColour);
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i])
            painter.drawStaticText(placed[i]->topLeft() + QPointF(2, 0), *texts[i]);
}

const QStaticText &MapPainter::labelFor(const MapPlace &place) const
{
    // Laid out once per place, as long as its name stays the same.
    const QString text = shortName(place.Name);
    auto found = m_labels.find(place.locid);
    // Comparing the text as well replaces the layout when a place is renamed under the same locid.
    if (found == m_labels.end() || found->second.text() != text) {
        QStaticText label(text);
        // Otherwise a name that looks like markup could be laid out as rich text.
        label.setTextFormat(Qt::PlainText);
        label.setPerformanceHint(QStaticText::AggressiveCaching);
        // Measures the text in the font that paintLabels draws with. Without it, the size asked
        // for there would be that of the default font.
        label.prepare(QTransform(), m_labelFont);
        found = m_labels.insert_or_assign(place.locid, std::move(label)).first;
    }
    return found->second;
}

void MapPainter::paintRouteFigures(QPainter &painter, const MapView &view,
                                   const MapScene &scene) const
{
    if (!scene.departure || !scene.destination)
        return;
    // With one of the two missing, trimming removes the separator left over; with both missing,
    // nothing remains and no banner is drawn.
    const QString figures =
        QStringList{scene.heading, scene.distance}.join(QStringLiteral("  ")).trimmed();
    if (figures.isEmpty())
        return;
    // Halfway along the great circle, which is where the drawn route runs, and not halfway between
    // the two ends on the screen.
    const GeoPoint middle =
        greatcircle::along(scene.departure->position, scene.destination->position, 0.5);
    const QPointF at = view.toScreen(middle);
    const QFontMetricsF metrics(m_bannerFont);
    QRectF box(QPointF(0, 0),
               QSizeF(metrics.horizontalAdvance(figures) + 12, metrics.height() + 6));
    // Raising the centre by one box height leaves half a box height free between the banner and
    // the route.
    box.moveCenter(at + QPointF(0, -box.height()));
    painter.setPen(QPen(RouteColour, 1.5));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(m_bannerFont);
    painter.setPen(RouteColour);
    painter.drawText(box, Qt::AlignCenter, figures);
}

void MapPainter::paintTower(QPainter &painter, const MapView &view, const GeoPoint &tower) const
{
    const QPointF at = view.toScreen(tower);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(TowerColour);
    // The tip is 10 pixels above the position and the base 6 below it, at the same size for any
    // zoom.
    painter.drawPolygon(QPolygonF({at + QPointF(0, -10), at + QPointF(8, 6), at + QPointF(-8, 6)}));
    painter.setFont(m_labelFont);
    painter.setPen(TowerColour);
    painter.drawText(at + QPointF(10, 4), tr("Tower view"));
}

void MapPainter::paintAircraft(QPainter &painter, const MapView &view, const AircraftFix &fix) const
{
    // An aircraft seen from above, nose up, turned to its heading.
    static const QPolygonF shape({{0, -13},
                                  {2, -8},
                                  {2, -3},
                                  {12, 3},
                                  {12, 5},
                                  {2, 2},
                                  {1.5, 8},
                                  {5, 11},
                                  {5, 13},
                                  {0, 11.5},
                                  {-5, 13},
                                  {-5, 11},
                                  {-1.5, 8},
                                  {-2, 2},
                                  {-12, 5},
                                  {-12, 3},
                                  {-2, -3},
                                  {-2, -8}});
    // Saved and restored so that the shift and turn do not carry over to the connection notice
    // painted next.
    painter.save();
    painter.translate(view.toScreen(fix.position));
    // Screen y runs downwards, so a positive angle turns clockwise, as headings do: 90 points the
    // nose right. It has to follow the translation, or the aircraft would swing around the corner
    // of the window.
    painter.rotate(fix.heading);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(AircraftColour);
    painter.drawPolygon(shape);
    painter.restore();
}

void MapPainter::paintLinkState(QPainter &painter, const MapView &view, const MapScene &scene) const
{
    if (scene.connected)
        return;
    const QString text = tr("The simulator is not connected: no aircraft to show");
    const QFontMetricsF metrics(m_bannerFont);
    QRectF box(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(text) + 24, metrics.height() + 12));
    // Centred across the window, with the top edge 12 pixels below its upper border whatever the
    // font's height.
    box.moveCenter(QPointF(view.viewport().width() / 2, 12 + box.height() / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xb0, 0x20, 0x20));
    painter.drawRoundedRect(box, 5, 5);
    painter.setFont(m_bannerFont);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}
