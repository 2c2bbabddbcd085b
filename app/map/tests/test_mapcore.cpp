// SPDX-License-Identifier: GPL-3.0-or-later
// The map's arithmetic: projection and its inverse, the view's zoom and pan,
// great circles across the antimeridian and over the poles, thinning, picking,
// label placement, the outline file and the flight track.

#include "FlightTrack.h"
#include "GreatCircle.h"
#include "MapPlaces.h"
#include "MapProjection.h"
#include "MarkLayout.h"
#include "WorldOutlines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

Q_DECLARE_METATYPE(GeoPoint)

namespace {

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// The largest step in world x between neighbours: a line drawn across the
// antimeridian the wrong way round has a step of almost a whole world.
double largestStep(const std::vector<QPointF> &line)
{
    double largest = 0;
    for (size_t i = 1; i < line.size(); ++i)
        largest = std::max(largest, std::abs(line[i].x() - line[i - 1].x()));
    return largest;
}

MapPlace place(int locid, double latitude, double longitude, bool airport, int runways = 1)
{
    return makeMapPlace(locid, {latitude, longitude}, airport, runways, QStringLiteral("Area"),
                        QStringLiteral("[Sub] Place %1").arg(locid));
}

} // namespace

class TestMapCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void projectionRoundTrip_data();
    void projectionRoundTrip();
    void projectionFixedPoints();
    void viewZoomKeepsThePointUnderThePointer();
    void viewScreenRoundTripAcrossTheAntimeridian();
    void fitShowsEveryPoint();
    void routeCrossesTheAntimeridianWithoutAJump_data();
    void routeCrossesTheAntimeridianWithoutAJump();
    void routeOverAPoleIsCutAtTheLimit_data();
    void routeOverAPoleIsCutAtTheLimit();
    void routeFollowsTheGreatCircle();
    void pickingWhereMarksOverlap_data();
    void pickingWhereMarksOverlap();
    void thinningKeepsOnePlaceToASquare();
    void thinningNeverHidesPinnedPlaces();
    void labelsGoWhereThereIsRoom();
    void outlinesLoadFromTheShippedFile();
    void damagedOutlinesAreRefused_data();
    void damagedOutlinesAreRefused();
    void trackStartsAgainAfterAJump();
    void shortNameDropsTheSubArea();
};

void TestMapCore::projectionRoundTrip_data()
{
    QTest::addColumn<GeoPoint>("point");
    QTest::newRow("origin") << GeoPoint{0, 0};
    QTest::newRow("London") << GeoPoint{51.4775, -0.4614};
    QTest::newRow("Sydney") << GeoPoint{-33.9461, 151.1772};
    QTest::newRow("far north east") << GeoPoint{85, 179.999};
    QTest::newRow("far south west") << GeoPoint{-85, -180};
    QTest::newRow("Fiji, east of the antimeridian") << GeoPoint{-17.75, -179.5};
}

void TestMapCore::projectionRoundTrip()
{
    QFETCH(GeoPoint, point);
    const GeoPoint back = mapprojection::toGeo(mapprojection::toWorld(point));
    QVERIFY(near(back.latitude, point.latitude, 1e-9));
    QVERIFY(near(back.longitude, point.longitude, 1e-9));

    MapView view(QSizeF(1280, 1024));
    view.setScale(256 * 37.5);
    view.setCentre(mapprojection::toWorld({point.latitude + 0.3, point.longitude - 0.2}));
    const GeoPoint onScreen = view.toGeo(view.toScreen(point));
    QVERIFY(near(onScreen.latitude, point.latitude, 1e-9));
    QVERIFY(near(onScreen.longitude, point.longitude, 1e-9));
}

void TestMapCore::projectionFixedPoints()
{
    QCOMPARE(mapprojection::toWorld({0, 0}), QPointF(0.5, 0.5));
    QCOMPARE(mapprojection::toWorld({0, -180}).x(), 0.0);
    QVERIFY(near(mapprojection::toWorld({mapprojection::LatitudeLimit, 0}).y(), 0, 1e-12));
    // Beyond the limit the pole lands on the world's edge, never outside it.
    QVERIFY(near(mapprojection::toWorld({90, 0}).y(), 0, 1e-12));
    QVERIFY(near(mapprojection::toWorld({-90, 0}).y(), 1, 1e-12));
    // Mercator: y = 1/2 - asinh(tan 60 degrees) / 2 pi.
    QVERIFY(near(mapprojection::toWorld({60, 0}).y(),
                 0.5 - std::asinh(std::sqrt(3.0)) / (2 * std::numbers::pi), 1e-12));
    // The inverse brings any copy of the world back into one.
    QVERIFY(near(mapprojection::toGeo({1.25, 0.5}).longitude, -90, 1e-9));
    QVERIFY(near(mapprojection::toGeo({-0.25, 0.5}).longitude, 90, 1e-9));
}

void TestMapCore::viewZoomKeepsThePointUnderThePointer()
{
    MapView view(QSizeF(800, 600));
    view.setScale(2048);
    view.setCentre(mapprojection::toWorld({40, -100}));
    const QPointF pointer(650, 120);
    const GeoPoint before = view.toGeo(pointer);
    view.zoomAround(pointer, 3);
    QCOMPARE(view.scale(), 2048.0 * 3);
    const GeoPoint after = view.toGeo(pointer);
    QVERIFY(near(before.latitude, after.latitude, 1e-9));
    QVERIFY(near(before.longitude, after.longitude, 1e-9));
    // Zoom stops at its limits rather than running away.
    view.zoomAround(pointer, 1e-9);
    QCOMPARE(view.scale(), MapView::MinScale);
}

void TestMapCore::viewScreenRoundTripAcrossTheAntimeridian()
{
    MapView view(QSizeF(800, 600));
    view.setScale(4096);
    view.setCentre(mapprojection::toWorld({-17, 179.9}));
    // A place just east of the antimeridian shows just right of the centre,
    // not a whole world away.
    const QPointF fiji = view.toScreen(GeoPoint{-17, -179.9});
    QVERIFY(near(fiji.x(), 400 + 0.2 / 360 * 4096, 1e-6));
    view.zoomAround(fiji, 2);
    QVERIFY(near(view.toGeo(fiji).longitude, -179.9, 1e-9));
    // Panning on past the antimeridian keeps the centre within one world.
    view.panBy({-4096, 0});
    QVERIFY(view.centre().x() >= 0 && view.centre().x() < 1);
    const auto [first, last] = view.visibleCopies();
    QVERIFY(first <= last);
}

void TestMapCore::fitShowsEveryPoint()
{
    MapView view(QSizeF(1000, 700));
    const std::vector<QPointF> points{mapprojection::toWorld({51.5, -0.5}),
                                      mapprojection::toWorld({40.6, -73.8}),
                                      mapprojection::toWorld({64, -22})};
    view.fit(points, 50);
    for (const QPointF &point : points) {
        const QPointF at = view.toScreen(point);
        QVERIFY(at.x() >= 49.999 && at.x() <= 950.001);
        QVERIFY(at.y() >= 49.999 && at.y() <= 650.001);
    }
}

void TestMapCore::routeCrossesTheAntimeridianWithoutAJump_data()
{
    QTest::addColumn<GeoPoint>("from");
    QTest::addColumn<GeoPoint>("to");
    QTest::addColumn<double>("direction"); // +1 eastwards, -1 westwards
    QTest::newRow("Tokyo to San Francisco")
        << GeoPoint{35.55, 139.78} << GeoPoint{37.62, -122.38} << 1.0;
    QTest::newRow("Los Angeles to Sydney")
        << GeoPoint{33.94, -118.41} << GeoPoint{-33.95, 151.18} << -1.0;
    QTest::newRow("Fiji to Samoa") << GeoPoint{-17.76, 177.44} << GeoPoint{-13.83, -172.0} << 1.0;
}

void TestMapCore::routeCrossesTheAntimeridianWithoutAJump()
{
    QFETCH(GeoPoint, from);
    QFETCH(GeoPoint, to);
    QFETCH(double, direction);
    const auto pieces = greatcircle::worldLine(from, to);
    QCOMPARE(pieces.size(), size_t(1));
    const auto &line = pieces.front();
    QVERIFY(largestStep(line) < 0.01);
    // It starts at the departure and runs on past the world's edge to a copy of
    // the destination, in the direction of the shorter way.
    QCOMPARE(line.front(), mapprojection::toWorld(from));
    const QPointF end = mapprojection::toWorld(to);
    QVERIFY(near(line.back().x(), end.x() + direction, 1e-9));
    QVERIFY(near(line.back().y(), end.y(), 1e-9));
}

void TestMapCore::routeOverAPoleIsCutAtTheLimit_data()
{
    QTest::addColumn<GeoPoint>("from");
    QTest::addColumn<GeoPoint>("to");
    QTest::addColumn<double>("edge"); // the world's edge the route meets
    QTest::newRow("over the north pole") << GeoPoint{70, 10} << GeoPoint{75, -170} << 0.0;
    QTest::newRow("over the south pole") << GeoPoint{-70, 60} << GeoPoint{-72, -120} << 1.0;
    QTest::newRow("antipodes on the equator go by the north pole")
        << GeoPoint{0, 20} << GeoPoint{0, -160} << 0.0;
}

void TestMapCore::routeOverAPoleIsCutAtTheLimit()
{
    QFETCH(GeoPoint, from);
    QFETCH(GeoPoint, to);
    QFETCH(double, edge);
    const auto pieces = greatcircle::worldLine(from, to);
    QCOMPARE(pieces.size(), size_t(2));
    // The first piece climbs from the departure along its meridian to the edge,
    // the second comes down the opposite meridian to the destination.
    QCOMPARE(pieces[0].front(), mapprojection::toWorld(from));
    QVERIFY(near(pieces[0].back().y(), edge, 1e-9));
    QVERIFY(near(pieces[0].back().x(), pieces[0].front().x(), 1e-6));
    QVERIFY(near(pieces[1].front().y(), edge, 1e-9));
    const QPointF end = mapprojection::toWorld(to);
    QVERIFY(near(std::remainder(pieces[1].back().x() - end.x(), 1.0), 0, 1e-9));
    QVERIFY(near(pieces[1].back().y(), end.y(), 1e-9));
    for (const auto &piece : pieces) {
        QVERIFY(largestStep(piece) < 0.01);
        for (const QPointF &point : piece)
            QVERIFY(point.y() >= 0 && point.y() <= 1);
    }
}

void TestMapCore::routeFollowsTheGreatCircle()
{
    // London to Los Angeles bows far north of both ends (over Greenland's
    // south), where a straight line on the map would stay south of 52 degrees.
    const GeoPoint london{51.47, -0.46};
    const GeoPoint losAngeles{33.94, -118.41};
    const GeoPoint middle = greatcircle::along(london, losAngeles, 0.5);
    QVERIFY(middle.latitude > 60 && middle.latitude < 70);
    QVERIFY(near(greatcircle::arcDegrees(london, middle),
                 greatcircle::arcDegrees(middle, losAngeles), 1e-9));
    // Some 4740 nautical miles, one to the minute of arc.
    QVERIFY(near(greatcircle::arcDegrees(london, losAngeles) * 60, 4735, 15));
}

void TestMapCore::pickingWhereMarksOverlap_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<int>("picked");
    // Place 1 (small, drawn first) at 100,100; place 2 (larger, drawn on top) at 106,100.
    QTest::newRow("inside both: the one on top") << QPointF(102, 100) << 2;
    QTest::newRow("inside the lower one only") << QPointF(97, 100) << 1;
    QTest::newRow("inside the top one only") << QPointF(111, 100) << 2;
    QTest::newRow("near neither edge") << QPointF(100, 90) << -1;
    QTest::newRow("close to the lower one's edge") << QPointF(96, 103) << 1;
    QTest::newRow("equally near both edges: the one on top") << QPointF(103, 110) << 2;
}

void TestMapCore::pickingWhereMarksOverlap()
{
    QFETCH(QPointF, pointer);
    QFETCH(int, picked);
    const std::vector<DrawnMark> marks{{QPointF(100, 100), 4, 1}, {QPointF(106, 100), 7, 2}};
    QCOMPARE(pickMark(marks, pointer, 4).value_or(-1), picked);
}

void TestMapCore::thinningKeepsOnePlaceToASquare()
{
    MapPlaces places;
    places.setPlaces({place(1, 10, 10, false), place(2, 10.001, 10.001, true, 1),
                      place(3, 10.002, 10, true, 3), place(4, -40, 100, false)});
    // At the widest view the three places at 10, 10 share a square: the airport
    // with the most runways shows, then the place far away.
    QCOMPARE(places.thinnedAt(MapView::MinScale), (std::vector<int>{2, 3}));
    // Close in, every place has room.
    QCOMPARE(places.thinnedAt(MapView::MaxScale).size(), size_t(4));
}

void TestMapCore::thinningNeverHidesPinnedPlaces()
{
    std::vector<MapPlace> rows;
    for (int i = 1; i <= 200; ++i)
        rows.push_back(place(i, 48 + (i % 10) * 0.01, 2 + (i / 10) * 0.01, i % 3 != 0, i % 4));
    MapPlaces places;
    places.setPlaces(rows);
    const std::vector<int> pinned{places.indexOf(7), places.indexOf(99), places.indexOf(150),
                                  places.indexOf(99)};
    for (double scale : {MapView::MinScale, 4096.0, 65536.0, MapView::MaxScale}) {
        const std::vector<int> drawn = places.toDraw(scale, pinned);
        // Every pinned place is drawn once, after the others, so it lies on top.
        QCOMPARE(std::vector<int>(drawn.end() - 3, drawn.end()),
                 (std::vector<int>{pinned[0], pinned[1], pinned[2]}));
        for (int index : {pinned[0], pinned[1], pinned[2]})
            QCOMPARE(std::count(drawn.begin(), drawn.end(), index), 1);
    }
    QVERIFY(places.thinnedAt(MapView::MinScale).size() < 5);
}

void TestMapCore::labelsGoWhereThereIsRoom()
{
    const QRectF viewport(0, 0, 300, 200);
    const QSizeF label(60, 12);
    const std::vector<LabelRequest> requests{
        {QPointF(100, 100), 4, label}, // right of its mark
        {QPointF(140, 100), 4, label}, // right and left cover the first: above
        {QPointF(290, 50), 4, label},  // no room to the right inside the viewport: left
        {QPointF(120, 100), 4, label}, // right, left and above taken: below
        {QPointF(120, 100), 4, label}, // every side taken: no label
    };
    const auto placed = placeLabels(requests, viewport, {});
    QCOMPARE(placed[0], QRectF(106, 94, 60, 12));
    QCOMPARE(placed[1], QRectF(110, 82, 60, 12));
    QCOMPARE(placed[2], QRectF(224, 44, 60, 12));
    QCOMPARE(placed[3], QRectF(90, 106, 60, 12));
    QVERIFY(!placed[4]);
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            QVERIFY(!placed[i]->intersects(*placed[j]));
    // A mark is an obstacle too.
    const auto beside =
        placeLabels({{QPointF(100, 100), 4, label}}, viewport, {QRectF(110, 95, 8, 8)});
    QCOMPARE(beside[0], QRectF(34, 94, 60, 12));
}

void TestMapCore::outlinesLoadFromTheShippedFile()
{
    WorldOutlines outlines;
    QString error;
    QVERIFY2(outlines.load(QStringLiteral(NAVORIA_DATA_FOLDER "/world.dat"), &error),
             qPrintable(error));
    for (auto layer : {WorldOutlines::CoarseLand, WorldOutlines::DetailedLand,
                       WorldOutlines::CoarseBorders, WorldOutlines::DetailedBorders})
        QVERIFY(!outlines.layer(layer).empty());
    // The detailed land has far more points than the coarse.
    const auto points = [&](WorldOutlines::Layer layer) {
        size_t count = 0;
        for (const auto &line : outlines.layer(layer))
            count += line.points.size();
        return count;
    };
    QVERIFY(points(WorldOutlines::DetailedLand) > 5 * points(WorldOutlines::CoarseLand));
    // Rings cut at the antimeridian in the source (Fiji, Chukotka) run on past
    // the world's edge instead of jumping back across the whole map.
    for (auto layer : {WorldOutlines::CoarseLand, WorldOutlines::DetailedLand}) {
        for (const auto &ring : outlines.layer(layer)) {
            // Only the edge that closes a ring round the pole (Antarctica) runs the world's width.
            const auto &p = ring.points;
            for (size_t i = 1; i < p.size(); ++i)
                QVERIFY(std::abs(p[i].x() - p[i - 1].x()) < 0.5 ||
                        (p[i].y() == p[i - 1].y() && (p[i].y() == 0 || p[i].y() == 1)));
            QVERIFY(ring.bounds.top() >= 0 && ring.bounds.bottom() <= 1);
            QVERIFY(ring.bounds.left() >= 0 && ring.bounds.left() < 1 && ring.bounds.right() <= 2);
        }
    }
    // London is on land, the middle of the Pacific and the Caspian Sea are not.
    const QPointF london = mapprojection::toWorld({51.5, -0.1});
    const QPointF pacific = mapprojection::toWorld({-30, -140});
    // Even-odd: a point is on land when a ray from it crosses the rings' edges an odd number of
    // times.
    const auto covered = [&](const QPointF &at,
                             WorldOutlines::Layer layer = WorldOutlines::CoarseLand) {
        bool inside = false;
        for (const auto &ring : outlines.layer(layer)) {
            const auto &p = ring.points;
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                if ((p[i].y() > at.y()) != (p[j].y() > at.y()) &&
                    at.x() < p[j].x() + (p[i].x() - p[j].x()) * (at.y() - p[j].y()) /
                                            (p[i].y() - p[j].y()))
                    inside = !inside;
        }
        return inside;
    };
    QVERIFY(covered(london));
    QVERIFY(!covered(pacific));
    QVERIFY(!covered(mapprojection::toWorld({42, 50.5}), WorldOutlines::DetailedLand));
    QVERIFY(covered(mapprojection::toWorld({45, 45}), WorldOutlines::DetailedLand));
    QVERIFY(covered(mapprojection::toWorld({-25, 134}))); // Australia
}

void TestMapCore::damagedOutlinesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray good;
    QFile shipped(QStringLiteral(NAVORIA_DATA_FOLDER "/world.dat"));
    if (shipped.open(QIODevice::ReadOnly))
        good = shipped.read(4096);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another file") << QByteArrayLiteral("PK\x03\x04 not outlines");
    QTest::newRow("cut short") << good;
    QByteArray huge = good.left(12);
    huge += QByteArray::fromHex("01000000ffffff7fffffff7f"); // a layer claiming 2^31 lines
    QTest::newRow("counts beyond the file") << huge;
}

void TestMapCore::damagedOutlinesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("world.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    WorldOutlines outlines;
    QString error;
    QVERIFY(!outlines.load(path, &error));
    QVERIFY(error.contains(path));
    QVERIFY(outlines.empty());
}

void TestMapCore::trackStartsAgainAfterAJump()
{
    FlightTrack track;
    track.add({21.3, 179.9});
    track.add({21.3, 179.9}); // standing still adds nothing
    track.add({21.31, -179.95});
    track.add({21.32, -179.8});
    QCOMPARE(track.world().size(), size_t(3));
    // Across the antimeridian the track runs on without a jump.
    QVERIFY(largestStep(track.world()) < 0.001);
    // Placed at another airport: a new track from there.
    track.add({40.6, -73.8});
    QCOMPARE(track.world().size(), size_t(1));
    QCOMPARE(track.world().front(), mapprojection::toWorld({40.6, -73.8}));
}

void TestMapCore::shortNameDropsTheSubArea()
{
    QCOMPARE(shortName(QStringLiteral("[Kabul] Kabul International Airport")),
             QStringLiteral("Kabul International Airport"));
    QCOMPARE(shortName(QStringLiteral("No sub area")), QStringLiteral("No sub area"));
}

QTEST_GUILESS_MAIN(TestMapCore)
#include "test_mapcore.moc"
