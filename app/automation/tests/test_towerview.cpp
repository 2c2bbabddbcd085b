// SPDX-License-Identifier: GPL-3.0-or-later
// The control-tower views: the viewpoint ahead of the aircraft and to one side of
// its track, at the destination's stored view spot or typed-in coordinates, and
// the fly-past's tick counter; the dialog's controls.

#include "automation/picctview.h"
#include "automation/TowerView.h"
#include "FakeComms.h"
#include "FixtureStore.h"
#include "mainscreen/RoutePanel.h"
#include "moddllcomms.h"
#include "SimbridgeControl.h"
#include "SimulatorOffsets.h"
#include "store/LocationStore.h"
#include "TowerWords.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Checks the tower view at two levels: the pure towerview functions are called with hand-made
// aircraft fixes, and the dialog is driven through its slots over a fake simulator. For the
// dialog, a test sets the aircraft's words or the destination panel's labels, calls a slot, and
// reads the resulting viewpoint back from simulator memory. The random source is a plain field, so
// a test decides on which side of the track the view falls. The table of feet per degree of
// longitude built here serves both levels, because east-west distances depend on latitude.
LongitudeFeetTable table()
{
    LongitudeFeetTable feet{};
    filllongitudefeet(feet);
    return feet;
}

// The dialog over the fake simulator, a destination panel and the fixture store.
struct Rig
{
    Rig()
    {
        link.open();
        QVERIFY(!writeFixtureStore(folder.path()).isEmpty());
        QVERIFY(store.open(folder.filePath(QStringLiteral("Locations.mdb")), nullptr));
        // The two buttons are outputs that buildRoutePanel asks for; the tests have no use for
        // them.
        QPushButton *unused = nullptr;
        QPushButton *limit = nullptr;
        destination = buildRoutePanel(&page, Destination, &unused, &limit);

        TowerTargets targets;
        targets.link = &control;
        targets.longitudefeet = &longitudefeet;
        // The default 0.75 puts the view to the right of the track; a test that needs the left
        // sets a value below 0.5.
        targets.random = [this] { return uniform; };
        targets.destination = [this] { return destination.placeTexts(locid); };
        targets.store = &store;
        targets.minimisedcheck = [this] { return simulatorShown; };
        targets.checkfordialog = [] { return true; };
        targets.mpopctowerd = &atDestination;
        dialog = std::make_unique<picctview>(std::move(targets), &page);
    }

    // Vertical speed is not set, so a view computed from this position stays at 3000 ft unless a
    // height offset is added.
    void aircraftAt(double latitude, double longitude, double heading, double knots)
    {
        control.setFS98PlaneLatitude(latitude);
        control.setFS98PlaneLongitude(longitude);
        control.setFS98PlaneHeading(heading);
        control.setFS98PlaneAltitude(3000);
        moddllcomms::writeWord(offsets::IndicatedAirspeed, 4, std::llround(knots * 128));
    }

    FakeLink link;
    SimbridgeControl control;
    QTemporaryDir folder;
    LocationStore store;
    QWidget page;
    RoutePanel destination;
    LongitudeFeetTable longitudefeet = table();
    QAction atDestination;
    double uniform = 0.75;
    int locid = 1;
    bool simulatorShown = true;
    // Declared last so that it is destroyed before page. The dialog is also a child of page, and
    // deleting it first takes it off the parent's list, so it is not deleted twice.
    std::unique_ptr<picctview> dialog;
};

} // namespace

class TestTowerView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // North and east offsets in feet of the view from the aircraft.
    void aheadOfTheAircraft_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<double>("knots");
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("north");
        QTest::addColumn<double>("east");
        // The distance ahead is 1.6878 ft/s per knot x 100 knots x 5 s = 843.9 ft, with the side
        // offset at right angles to it.
        QTest::newRow("north at 100 kt, right") << 0.0 << 100.0 << 200.0 << 843.9 << 200.0;
        QTest::newRow("north at 100 kt, left") << 0.0 << 100.0 << -200.0 << 843.9 << -200.0;
        // With no airspeed the distance ahead would be zero; the view is still put 200 ft in front
        // of the aircraft.
        QTest::newRow("standing still") << 0.0 << 0.0 << 200.0 << 200.0 << 200.0;
        // Heading east, the right-hand side is south, so the side offset appears as -200 north and
        // the lead as 843.9 east.
        QTest::newRow("east at 100 kt, right") << 90.0 << 100.0 << 200.0 << -200.0 << 843.9;
    }
    void aheadOfTheAircraft()
    {
        QFETCH(double, heading);
        QFETCH(double, knots);
        QFETCH(double, side);
        QFETCH(double, north);
        QFETCH(double, east);
        const LongitudeFeetTable feet = table();
        towerview::AircraftFix fix;
        fix.ias = knots;
        fix.heading = heading;
        fix.latitude = 51.5;
        fix.longitude = -0.5;
        fix.altitude = 3000;
        const towerview::TowerSpot spot = towerview::ahead(fix, 5, side, 0, feet);
        const double feetPerDegreeLongitude = longitudeFeetAt(feet, 51.5);
        // Differences in degrees are turned back into feet to compare them with the table: a fixed
        // factor for latitude, and the table's value at 51.5 degrees for longitude.
        QVERIFY(std::abs((spot.latitude - 51.5) * 364601.55567230465 - north) < 1e-3);
        QVERIFY(std::abs((spot.longitude + 0.5) * feetPerDegreeLongitude - east) < 1e-3);
        QCOMPARE(spot.altitude, 3000);
    }

    // Vertical speed uses the same factor and lead time as airspeed, so the view rises with a
    // climbing aircraft: 2000 + 84 + 150 = 2234.
    void climbAndHeightOffsetRaiseTheView()
    {
        towerview::AircraftFix fix;
        fix.altitude = 2000;
        fix.verticalSpeed = 10;
        // 1.6878 x 5 s x 10 = 84.39, rounded to 84, then 150 above.
        QCOMPARE(towerview::ahead(fix, 5, 200, 150, table()).altitude, 2234);
    }

    // The random value is split in the middle, with 0.5 itself going to the right (1) and anything
    // lower to the left (-1).
    void sideOfTheTrack_data()
    {
        QTest::addColumn<double>("uniform");
        QTest::addColumn<int>("side");
        QTest::newRow("0") << 0.0 << -1;
        QTest::newRow("0.49") << 0.49 << -1;
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("0.99") << 0.99 << 1;
    }
    void sideOfTheTrack()
    {
        QFETCH(double, uniform);
        QFETCH(int, side);
        QCOMPARE(towerview::side(uniform), side);
    }

    void settowercWritesTheViewThroughTheLink()
    {
        Rig rig;
        rig.aircraftAt(51.5, -0.5, 0, 100);
        rig.uniform = 0.1; // left of the track
        rig.dialog->settowerc(5, 200);
        const TowerWords tower = towerWordsFromSimulator();
        QVERIFY(std::abs(tower.latitude - (51.5 + 843.9 / 364601.55567230465)) < 1e-6);
        // 200 ft becomes degrees by dividing by the feet per degree at the aircraft's latitude; it
        // is subtracted because left of a northbound track is west.
        const double west = 200 / longitudeFeetAt(rig.longitudefeet, 51.5);
        QVERIFY(std::abs(tower.longitude - (-0.5 - west)) < 1e-6);
        QVERIFY(std::abs(tower.altitudeFeet - 3000) < 0.01);
    }

    // No coordinate labels are filled in, so the position has to come from the store's view spot
    // for the selected runway. The height is the elevation label plus the destination bar's
    // default of 80, 159 ft in all.
    void destinationRunwayUsesItsViewSpot()
    {
        Rig rig;
        rig.destination.cborunways->addItems({QStringLiteral("09L"), QStringLiteral("27R")});
        rig.destination.cborunways->setCurrentIndex(0);
        rig.destination.lblrunwayelev->setText(QStringLiteral("79"));
        rig.dialog->settowerd();
        const TowerWords tower = towerWordsFromSimulator();
        QVERIFY(std::abs(tower.latitude - 51.4785) < 1e-6);
        QVERIFY(std::abs(tower.longitude - -0.4840) < 1e-6);
        QVERIFY(std::abs(tower.altitudeFeet - (79 + 80)) < 0.01);
    }

    // With no runway in the list, the view comes from the typed degrees, minutes and seconds: 33 +
    // 30/60 = 33.5, negative for S, and 70 + 45/60 = 70.75, negative for W. The height is 200 +
    // 120 = 320.
    void typedDestinationSouthAndWestAreNegative()
    {
        Rig rig;
        const RoutePanel &to = rig.destination;
        const std::pair<QLabel *, const char *> texts[] = {
            {to.lblnorthsouth, "S"},  {to.lblnorthsouthd, "33"}, {to.lblnorthsouthm, "30"},
            {to.lblnorthsouths, "0"}, {to.lblwesteast, "W"},     {to.lblwesteastd, "70"},
            {to.lblwesteastm, "45"},  {to.lblwesteasts, "0"},    {to.lblrunwayelev, "200"},
        };
        for (const auto &[label, text] : texts)
            label->setText(QString::fromLatin1(text));
        rig.dialog->scrctaltitude(picctview::HeightDestination)->setValue(120);
        rig.dialog->settowerd();
        const TowerWords tower = towerWordsFromSimulator();
        QVERIFY(std::abs(tower.latitude - -33.5) < 1e-6);
        QVERIFY(std::abs(tower.longitude - -70.75) < 1e-6);
        QVERIFY(std::abs(tower.altitudeFeet - 320) < 0.01);
    }

    void scrollBarsShowInTheirLabels()
    {
        Rig rig;
        QCOMPARE(rig.dialog->lblctaltitude(picctview::HeightHere)->text(), QStringLiteral("0"));
        QCOMPARE(rig.dialog->lblctaltitude(picctview::HeightDestination)->text(),
                 QStringLiteral("80"));
        QCOMPARE(rig.dialog->lblctaltitude(picctview::LeadTime)->text(), QStringLiteral("5"));
        QScrollBar *height = rig.dialog->scrctaltitude(picctview::HeightHere);
        QCOMPARE(height->minimum(), -300);
        QCOMPARE(height->maximum(), 300);
        height->setValue(-120);
        QCOMPARE(rig.dialog->lblctaltitude(picctview::HeightHere)->text(), QStringLiteral("-120"));
        QScrollBar *lead = rig.dialog->scrctaltitude(picctview::LeadTime);
        QCOMPARE(lead->minimum(), 2);
        QCOMPARE(lead->maximum(), 20);
        // Inverted appearance only swaps the ends at which the minimum and maximum are drawn; the
        // values still run from 2 to 20.
        QVERIFY(lead->invertedAppearance());
    }

    void buttonsActOnlyOnAnAvailableSimulator()
    {
        Rig rig;
        rig.dialog->cmdsettower_Click(picctview::Show);
        QVERIFY(!rig.dialog->isHidden());
        rig.aircraftAt(51.5, -0.5, 0, 100);
        rig.simulatorShown = false;
        rig.dialog->cmdsettower_Click(picctview::Here);
        // The aircraft is already at 51.5, so a latitude still at 0 shows that the click wrote
        // nothing while the simulator was unavailable.
        QCOMPARE(towerWordsFromSimulator().latitude, 0.0);
        rig.simulatorShown = true;
        rig.dialog->cmdsettower_Click(picctview::Here);
        QVERIFY(towerWordsFromSimulator().latitude > 51.5);
        rig.dialog->cmdsettower_Click(picctview::Remove);
        QVERIFY(rig.dialog->isHidden());
    }

    void flyPastStartsAndStops()
    {
        Rig rig;
        rig.dialog->cmdflyby_Click(1);
        QVERIFY(rig.dialog->timflyby()->isActive());
        // isHidden() looks at the widget's own flag. isVisible() would also need the parent page
        // to be shown, which the tests never do.
        QVERIFY(rig.dialog->picctsettings()->isHidden());
        QVERIFY(!rig.atDestination.isEnabled());
        QVERIFY(rig.dialog->flybyRunning());
        rig.dialog->cmdflyby_Click(0);
        QVERIFY(!rig.dialog->timflyby()->isActive());
        QVERIFY(!rig.dialog->picctsettings()->isHidden());
        QVERIFY(rig.atDestination.isEnabled());
        QVERIFY(!rig.dialog->flybyRunning());
    }

    // With a lead time of 5 the view moves on the 7th tick and then every 6th;
    // while the simulator is paused the counter stands still.
    void flyPastMovesEverySixthTick()
    {
        Rig rig;
        rig.aircraftAt(51.5, -0.5, 0, 100);
        QList<int> moves;
        double last = towerWordsFromSimulator().latitude;
        for (int tick = 1; tick <= 13; ++tick) {
            if (tick == 3) {
                rig.control.setFS98Pause(true);
                // An extra tick during the pause, on top of the 13 counted by the loop. If it
                // advanced the counter, the moves would come at 6 and 12.
                rig.dialog->timflyby_Timer();
                QCOMPARE(rig.dialog->flybyticks(), 2.0F);
                rig.control.setFS98Pause(false);
            }
            // The aircraft moves a little north before every tick, so each new viewpoint has a
            // different latitude and a plain inequality is enough to detect it.
            rig.aircraftAt(51.5 + tick * 0.001, -0.5, 0, 100);
            rig.dialog->timflyby_Timer();
            const double now = towerWordsFromSimulator().latitude;
            if (now != last)
                moves << tick;
            last = now;
        }
        QCOMPARE(moves, (QList<int>{7, 13}));
        // The tick that moves the view leaves the counter at 1, not 0. That is why the first move
        // takes seven ticks and the next only six.
        QCOMPARE(rig.dialog->flybyticks(), 1.0F);
    }
};

QTEST_MAIN(TestTowerView)
#include "test_towerview.moc"
