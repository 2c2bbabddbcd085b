// SPDX-License-Identifier: GPL-3.0-or-later
// The map window over stand-ins for the main screen, the searches and the link:
// the aircraft mark following the link, zoom and pan by wheel, drag and keys,
// the route fitted, a click choosing a place, the hover text, search results
// kept on the map, the link's state said plainly, and the window's place kept.

#include "fommap.h"
#include "MapCanvas.h"
#include "MapPictures.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

class FakeRoute : public MapRoute
{
public:
    std::optional<MapRouteEnd> from;
    std::optional<MapRouteEnd> to;
    std::vector<std::pair<QString, int>> chosen;

    std::optional<MapRouteEnd> departure() const override { return from; }
    std::optional<MapRouteEnd> destination() const override { return to; }
    QString headingText() const override { return QStringLiteral("284 Deg"); }
    QString distanceText() const override { return QStringLiteral("52.3 NM"); }
    // Records the call and leaves from unchanged, so a refresh after a choice still shows the old
    // route.
    void chooseAsDeparture(int locid) override
    {
        chosen.emplace_back(QStringLiteral("departure"), locid);
    }
    void chooseAsDestination(int locid) override
    {
        chosen.emplace_back(QStringLiteral("destination"), locid);
    }
};

class FakeSearch : public MapSearchResults
{
public:
    std::vector<int> shown;
    std::vector<int> shownPlaces() const override { return shown; }
};

class FakeLink : public MapLink
{
public:
    std::optional<AircraftFix> fix;
    std::optional<GeoPoint> tower;
    std::optional<AircraftFix> aircraft() override { return fix; }
    std::optional<GeoPoint> towerView() override { return tower; }
};

class FakeDetails : public MapPlaceDetails
{
public:
    QStringList runways(int locid) override
    {
        return locid == 1 ? QStringList{QStringLiteral("09L"), QStringLiteral("27R")}
                          : QStringList();
    }
};

MapPlace place(int locid, const char *name, double latitude, double longitude, bool airport,
               int runways)
{
    return makeMapPlace(locid, {latitude, longitude}, airport, runways, QStringLiteral("England"),
                        QString::fromUtf8(name));
}

// Averages the pixels in the mark's exact colour; fewer than ten count as no aircraft.
std::optional<QPointF> aircraftInPicture(const QImage &picture)
{
    return mappictures::centreOfColour(picture, mappictures::AircraftColour);
}

} // namespace

class TestFommap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aircraftMarkFollowsTheLink();
    void saysPlainlyWhenTheSimulatorIsNotConnected();
    void wheelZoomsAroundThePointer();
    void dragAndKeysMoveTheMap();
    void fitRouteShowsBothEnds();
    void keepAircraftInViewFollowsIt();
    void clickMakesAPlaceTheDepartureOrDestination_data();
    void clickMakesAPlaceTheDepartureOrDestination();
    void hoverNamesThePlaceItsAreaAndRunways();
    void searchResultsStayOnTheMap();
    void remembersItsSizeAndPlace();

private:
    std::unique_ptr<fommap> makeMap();
    // grab() paints the canvas into the picture at the time of the call, so a pending update()
    // need not be waited for.
    QImage picture() const { return m_map->picmap()->grab().toImage(); }

    QTemporaryDir m_folder;
    FakeRoute m_route;
    FakeSearch m_search;
    FakeLink m_link;
    FakeDetails m_details;
    std::vector<MapPlace> m_places;
    std::unique_ptr<fommap> m_map;
};

std::unique_ptr<fommap> TestFommap::makeMap()
{
    MapServices services;
    services.places = [this] { return m_places; };
    services.route = &m_route;
    services.search = &m_search;
    services.link = &m_link;
    services.details = &m_details;
    services.worldFile = QStringLiteral(NAVORIA_DATA_FOLDER "/world.dat");
    services.settingsFile = m_folder.filePath(QStringLiteral("map.ini"));
    auto map = std::make_unique<fommap>(services);
    // open() replaces this size, with the stored geometry or with 900 by 680.
    map->resize(800, 640);
    return map;
}

void TestFommap::init()
{
    m_places = {place(1, "[London] Heathrow", 51.4775, -0.4614, true, 2),
                place(2, "[Oxford] Kidlington", 51.8367, -1.32, true, 1),
                place(3, "[Daventry] VOR", 52.18, -1.11, false, 0),
                place(4, "[Bristol] Filton", 51.5194, -2.5936, true, 1)};
    // Also empties chosen, which the click test compares whole for each of its data rows.
    m_route = {};
    m_route.from = MapRouteEnd{m_places[0].position, 1};
    m_route.to = MapRouteEnd{m_places[3].position, 4};
    m_search.shown.clear();
    m_link.fix = AircraftFix{{51.6, -1.2}, 270};
    m_link.tower.reset();
    m_map = makeMap();
    // Showing the window loads the places and refreshes once, so the first fix is already on the
    // track when a test begins.
    m_map->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
}

void TestFommap::cleanup()
{
    m_map.reset();
}

void TestFommap::aircraftMarkFollowsTheLink()
{
    MapView &view = m_map->picmap()->view();
    // The world is 262144 pixels wide at this scale, so the later step from -1.2 to -1.3 degrees
    // moves the mark 0.1 / 360 of that, about 73 pixels, to the left; the check asks for more than
    // 20.
    view.setScale(256 * 1024);
    view.setCentre(mapprojection::toWorld({51.6, -1.2}));
    m_map->refresh();
    const auto first = aircraftInPicture(picture());
    QVERIFY(first);
    QVERIFY(QLineF(*first, view.toScreen(GeoPoint{51.6, -1.2})).length() < 3);

    m_link.fix = AircraftFix{{51.62, -1.3}, 280};
    m_map->refresh();
    const auto second = aircraftInPicture(picture());
    QVERIFY(second);
    QVERIFY(QLineF(*second, view.toScreen(GeoPoint{51.62, -1.3})).length() < 3);
    QVERIFY(second->x() < first->x() - 20); // west, on the picture's left
    // Both fixes are on the track flown.
    QCOMPARE(m_map->track().world().size(), size_t(2));
}

void TestFommap::saysPlainlyWhenTheSimulatorIsNotConnected()
{
    m_link.tower = GeoPoint{51.5, -0.5};
    m_map->refresh();
    QVERIFY(m_map->scene().tower);
    const QRect top(0, 0, m_map->picmap()->width(), 60);
    const QRgb banner = mappictures::BannerColour;
    QCOMPARE(mappictures::countColour(picture(), top, banner), 0);

    m_link.fix.reset();
    m_map->refresh();
    const QImage unconnected = picture();
    QVERIFY(mappictures::countColour(unconnected, top, banner) > 500);
    QVERIFY(!aircraftInPicture(unconnected));
    QVERIFY(!m_map->scene().tower);
}

void TestFommap::wheelZoomsAroundThePointer()
{
    MapCanvas *canvas = m_map->picmap();
    // Away from the middle, so zooming about the centre instead of the pointer would fail the
    // check.
    const QPointF pointer(600, 150);
    const GeoPoint before = canvas->view().toGeo(pointer);
    const double scale = canvas->view().scale();
    // An angle delta of 240 is two wheel notches of 120, hence ZoomStep applied twice below.
    QWheelEvent wheel(pointer, canvas->mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    QVERIFY(std::abs(canvas->view().scale() - scale * MapCanvas::ZoomStep * MapCanvas::ZoomStep) <
            1e-6);
    const GeoPoint after = canvas->view().toGeo(pointer);
    QVERIFY(std::abs(after.latitude - before.latitude) < 1e-9);
    QVERIFY(std::abs(after.longitude - before.longitude) < 1e-9);
}

void TestFommap::dragAndKeysMoveTheMap()
{
    MapCanvas *canvas = m_map->picmap();
    // Set from code, which does not emit clicked, so the view is not centred on the aircraft
    // first.
    m_map->cmdfollow()->setChecked(true);
    const QPoint from(300, 300);
    const GeoPoint grabbed = canvas->view().toGeo(from);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // Two moves, so that the steps must add up to the whole 60 by 25 pixels.
    QTest::mouseMove(canvas, from + QPoint(30, 10));
    QTest::mouseMove(canvas, from + QPoint(60, 25));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(60, 25));
    const GeoPoint underPointer = canvas->view().toGeo(QPointF(from + QPoint(60, 25)));
    QVERIFY(std::abs(underPointer.latitude - grabbed.latitude) < 1e-9);
    QVERIFY(std::abs(underPointer.longitude - grabbed.longitude) < 1e-9);
    // Moving the map by hand stops keeping the aircraft in view.
    QVERIFY(!m_map->cmdfollow()->isChecked());

    const QPointF centre = canvas->view().centre();
    const double scale = canvas->view().scale();
    QTest::keyClick(canvas, Qt::Key_Plus);
    QVERIFY(std::abs(canvas->view().scale() - scale * MapCanvas::ZoomStep) < 1e-6);
    QTest::keyClick(canvas, Qt::Key_Minus);
    QVERIFY(std::abs(canvas->view().scale() - scale) < 1e-6);
    QTest::keyClick(canvas, Qt::Key_Left);
    // World x grows to the east and y to the south, so Left lowers x and Up lowers y.
    QVERIFY(canvas->view().centre().x() < centre.x());
    QTest::keyClick(canvas, Qt::Key_Up);
    QVERIFY(canvas->view().centre().y() < centre.y());
}

void TestFommap::fitRouteShowsBothEnds()
{
    MapView &view = m_map->picmap()->view();
    // Starts far from the route and at the closest zoom, so that fitting has to change both place
    // and scale.
    view.setScale(MapView::MaxScale);
    view.setCentre(mapprojection::toWorld({-33, 151}));
    QTest::mouseClick(m_map->cmdfitroute(), Qt::LeftButton);
    // The fit is asked to leave 60 pixels around the route; checking for 40 allows 20 of slack.
    const QRectF inside = QRectF(QPointF(0, 0), view.viewport()).adjusted(40, 40, -40, -40);
    QVERIFY(inside.contains(view.toScreen(m_route.from->position)));
    QVERIFY(inside.contains(view.toScreen(m_route.to->position)));
    // Close enough that the route fills the window, not a speck in it.
    QVERIFY(QLineF(view.toScreen(m_route.from->position), view.toScreen(m_route.to->position))
                .length() > view.viewport().width() / 2);
}

void TestFommap::keepAircraftInViewFollowsIt()
{
    MapView &view = m_map->picmap()->view();
    view.setScale(256 * 2048);
    view.setCentre(mapprojection::toWorld({51.6, -1.2}));
    QTest::mouseClick(m_map->cmdfollow(), Qt::LeftButton);
    QVERIFY(m_map->cmdfollow()->isChecked());
    // At 524288 pixels to the world, 0.6 degrees west is about 874 pixels, while a window 900 wide
    // reaches no more than 450 from its centre.
    m_link.fix = AircraftFix{{51.9, -1.8}, 300}; // well off the view at this zoom
    m_map->refresh();
    const QRectF viewport(QPointF(0, 0), view.viewport());
    QVERIFY(viewport.contains(view.toScreen(m_link.fix->position)));
}

void TestFommap::clickMakesAPlaceTheDepartureOrDestination_data()
{
    // action is the object name of the menu entry to trigger, end the word FakeRoute records for
    // it.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("end");
    QTest::newRow("departure") << QStringLiteral("mnuplacedeparture")
                               << QStringLiteral("departure");
    QTest::newRow("destination") << QStringLiteral("mnuplacedestination")
                                 << QStringLiteral("destination");
}

void TestFommap::clickMakesAPlaceTheDepartureOrDestination()
{
    QFETCH(QString, action);
    QFETCH(QString, end);
    MapView &view = m_map->picmap()->view();
    view.setScale(256 * 512);
    view.setCentre(m_places[1].world);
    // repaint() paints at once, so the canvas has drawn the new view before the click lands.
    m_map->picmap()->repaint();
    const QPoint kidlington = view.toScreen(m_places[1].position).toPoint();
    // One pixel off, because a click need only come near the mark.
    QTest::mouseClick(m_map->picmap(), Qt::LeftButton, {}, kidlington + QPoint(1, 1));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = m_map->findChild<QMenu *>(QStringLiteral("mnuplace"))) &&
                menu->isVisible());
    menu->findChild<QAction *>(action)->trigger();
    menu->close();
    // The 2 is Kidlington's id, not its index; a single entry also shows that the other end was
    // left alone.
    QCOMPARE(m_route.chosen, (std::vector<std::pair<QString, int>>{{end, 2}}));
}

void TestFommap::hoverNamesThePlaceItsAreaAndRunways()
{
    QCOMPARE(m_map->placeTip(m_map->places().indexOf(1)),
             QStringLiteral("[London] Heathrow\nEngland\nRunways: 09L, 27R"));
    // Filton is an airport for which FakeDetails returns an empty list.
    QCOMPARE(m_map->placeTip(m_map->places().indexOf(4)),
             QStringLiteral("[Bristol] Filton\nEngland\nNo runways listed"));
    // Other places have no runways to list.
    QCOMPARE(m_map->placeTip(m_map->places().indexOf(3)),
             QStringLiteral("[Daventry] VOR\nEngland"));
}

void TestFommap::searchResultsStayOnTheMap()
{
    // At the widest view the four places share one square; only Heathrow, the
    // airport with the most runways, would show. The search's answer shows too.
    m_route.from.reset();
    // Heathrow and Filton were the route's ends; without them the runway counts and the search are
    // what is left to bring a place up.
    m_route.to.reset();
    m_search.shown = {3};
    m_map->refresh();
    MapView &view = m_map->picmap()->view();
    view.setScale(MapView::MinScale * 2);
    m_map->picmap()->repaint();
    // Looks at the marks of the last paint, hence a repaint() before each round of checks.
    const auto drawn = [&](int locid) {
        const int index = m_map->places().indexOf(locid);
        for (const DrawnMark &mark : m_map->picmap()->marks())
            if (mark.place == index)
                return true;
        return false;
    };
    QVERIFY(drawn(1));
    QVERIFY(drawn(3));
    QVERIFY(!drawn(2));
    m_search.shown.clear();
    m_map->refresh();
    m_map->picmap()->repaint();
    QVERIFY(!drawn(3));
}

void TestFommap::remembersItsSizeAndPlace()
{
    // Unlike both the 800 by 640 of makeMap() and the 900 by 680 fallback, so a match has to come
    // from the stored geometry.
    m_map->resize(700, 500);
    m_map->move(40, 60);
    const QSize size = m_map->size();
    const QPoint place = m_map->pos();
    m_map->close();
    // The new window is built before the old one is destroyed; close() has already written the
    // geometry.
    m_map = makeMap();
    m_map->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
    QCOMPARE(m_map->size(), size);
    QCOMPARE(m_map->pos(), place);
}

QTEST_MAIN(TestFommap)
#include "test_fommap.moc"
