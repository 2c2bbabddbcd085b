// SPDX-License-Identifier: GPL-3.0-or-later
// The map of the flight against the running simulator stand-in: opened from the
// strip's menu, the route chosen by clicking places on it, then the aircraft
// flown along the route at a raised time acceleration; two pictures of the map
// a few seconds apart show the aircraft mark further along the drawn route.

#include "FixtureStore.h"
#include "mainscreen/fommain.h"
#include "map/GreatCircle.h"
#include "map/MapCanvas.h"
#include "MapPictures.h"
#include "moddllcomms.h"
#include "nav/NumberFormat.h"
#include "Photographs.h"
#include "shell/MapAssembly.h"
#include "shell/ShellCommands.h"
#include "SimbridgeControl.h"
#include "StandInSimulator.h"
#include "shell/ProgramHub.h"
#include "strip/StripMenu.h"
#include "VanelinkLibrary.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The fixture store's "[Oxford] Kidlington" and "[London] Heathrow".
const GeoPoint Kidlington{51 + 50.0 / 60, -(1 + 19.0 / 60)};
const GeoPoint Heathrow{51 + 28.50 / 60, -(27.50 / 60)};

using mappictures::AircraftColour;
using mappictures::RouteColour;

int pixelsOfColourNear(const QImage &picture, const QPointF &at, int radius, QRgb colour)
{
    return mappictures::countColour(
        picture, QRect(int(at.x()) - radius, int(at.y()) - radius, 2 * radius + 1, 2 * radius + 1),
        colour);
}

} // namespace

class TestMapEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void aircraftMarkMovesAlongTheDrawnRoute();

private:
    void chooseOnTheMap(const GeoPoint &at, const QString &item);

    fommain &screen() { return *m_strip->mainScreen(); }
    SimbridgeControl &link() { return *screen().simbridge(); }

    std::unique_ptr<StandInSimulator> m_simulator;
    std::unique_ptr<ProgramHub> m_strip;
    MapAssembly *m_assembly = nullptr;
};

void TestMapEndToEnd::cleanup()
{
    if (m_strip)
        link().FS98Disconnect();
    m_strip.reset();
    m_simulator.reset();
}

// Clicks the place's mark on the map and picks an item of the menu it opens.
void TestMapEndToEnd::chooseOnTheMap(const GeoPoint &at, const QString &item)
{
    MapCanvas *canvas = m_assembly->map().picmap();
    canvas->update();
    QTRY_VERIFY(canvas->placeAt(canvas->view().toScreen(at)) >= 0);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->view().toScreen(at).toPoint());
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = m_assembly->map().findChild<QMenu *>(QStringLiteral("mnuplace"))) &&
                menu->isVisible());
    menu->findChild<QAction *>(item)->trigger();
    menu->close();
    QTRY_VERIFY(!m_assembly->map().findChild<QMenu *>(QStringLiteral("mnuplace")));
}

void TestMapEndToEnd::aircraftMarkMovesAlongTheDrawnRoute()
{
    m_simulator = std::make_unique<StandInSimulator>();
    QVERIFY(m_simulator->isValid());
    const QString folder = m_simulator->install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
    QVERIFY(m_simulator->start(folder, 3000, 16));
    qputenv("NAVORIA_SIM_WINDOWS", QFile::encodeName(m_simulator->windowsEndpoint()));
    // The map keeps its place in the user's folder: a private one here.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_simulator->path(QStringLiteral("config"))));

    const QString program = m_simulator->path(QStringLiteral("navoria"));
    QVERIFY(QDir().mkpath(program));
    QVERIFY(!writeFixtureStore(program).isEmpty());
    QVERIFY(QFile::copy(QStringLiteral(NAVORIA_PROGRAM_FOLDER "/world.dat"),
                        program + QStringLiteral("/world.dat")));
    moddllcomms::installBinding(
        std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
    m_strip = std::make_unique<ProgramHub>();
    QString error;
    QVERIFY2(m_strip->load(program, &error), qPrintable(error));
    ShellCommands::attach(*m_strip, ShellServices::system());
    m_assembly = MapAssembly::attach(*m_strip);
    QTRY_VERIFY_WITH_TIMEOUT((link().FS98Connect(), link().FS98Talking()), 20000);

    // The pilot opens the map from the strip's menu and picks the route on it.
    m_strip->menu().mpopmap->trigger();
    fommap &map = m_assembly->map();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    map.resize(900, 700);
    QTRY_COMPARE(map.picmap()->view().viewport().width(), double(map.picmap()->width()));
    MapView &view = map.picmap()->view();
    view.setScale(256.0 * 1024);
    view.setCentre(mapprojection::toWorld({51.66, -0.9}));
    chooseOnTheMap(Kidlington, QStringLiteral("mnuplacedeparture"));
    chooseOnTheMap(Heathrow, QStringLiteral("mnuplacedestination"));
    QCOMPARE(screen().panel(Departure).cbolocations->currentText(),
             QStringLiteral("[Oxford] Kidlington"));
    QCOMPARE(screen().panel(Destination).cbolocations->currentText(),
             QStringLiteral("[London] Heathrow"));
    // The main screen did what it does after a choice: the course is worked out.
    QVERIFY(leadingNumber(screen().lbldist()->text()) > 30);

    // The aircraft a few miles along the route, flying the heading the main
    // screen shows with the autopilot.
    const GeoPoint start = greatcircle::along(Kidlington, Heathrow, 0.1);
    const double magnetic = leadingNumber(screen().lblcourse()->text());
    link().setFS98PlaneLatitude(start.latitude);
    link().setFS98PlaneLongitude(start.longitude);
    link().setFS98PlaneAltitude(3000);
    link().setFS98PlaneHeading(std::fmod(magnetic + link().FS98MagDec() + 360, 360.0));
    link().setFS98APHeading(float(magnetic));
    link().setFS98APAltitude(3000);
    link().setFS98APAltitudeHold(true);
    link().setFS98APHeadingHold(true);
    link().setFS98APMaster(true);
    QTRY_VERIFY(std::abs(link().FS98PlaneLatitude() - start.latitude) < 0.02);

    // The main screen out of the way, as a pilot flying with the map has it.
    screen().hide();
    QTest::mouseClick(map.cmdfitroute(), Qt::LeftButton);
    QTest::qWait(1000);
    const QImage first = map.picmap()->grab().toImage();
    photograph(QStringLiteral("map-in-flight-1.png"), 0, map.frameGeometry());
    QTest::qWait(4000);
    const QImage second = map.picmap()->grab().toImage();
    photograph(QStringLiteral("map-in-flight.png"), 0, map.frameGeometry());

    const auto before = mappictures::centreOfColour(first, AircraftColour);
    const auto after = mappictures::centreOfColour(second, AircraftColour);
    QVERIFY2(before && after, "no aircraft mark in the pictures of the map");
    // The drawn route runs under the mark in both pictures.
    QVERIFY(pixelsOfColourNear(first, *before, 22, RouteColour) > 10);
    QVERIFY(pixelsOfColourNear(second, *after, 22, RouteColour) > 10);
    // And the mark went a good way along it, towards the destination.
    const QPointF moved = *after - *before;
    const QPointF along = view.toScreen(Heathrow) - view.toScreen(Kidlington);
    QVERIFY2(std::hypot(moved.x(), moved.y()) > 15,
             qPrintable(QStringLiteral("moved %1, %2").arg(moved.x()).arg(moved.y())));
    const double cosine = (moved.x() * along.x() + moved.y() * along.y()) /
                          (std::hypot(moved.x(), moved.y()) * std::hypot(along.x(), along.y()));
    QVERIFY2(cosine > 0.9, qPrintable(QStringLiteral("cosine %1").arg(cosine)));
    // The track flown is drawn behind it.
    QVERIFY(map.track().world().size() > 4);
}

QTEST_MAIN(TestMapEndToEnd)
#include "test_map_endtoend.moc"
