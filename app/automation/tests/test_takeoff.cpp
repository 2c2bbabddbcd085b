// SPDX-License-Identifier: GPL-3.0-or-later
// The runway placement and the automatic takeoff against the in-memory simulator
// of the link control's tests: the true heading rule, the crash setting kept by
// the DEPARTURE button, the takeoff's ticks from ground roll to hand-over, the
// crash ending and the menu items' states.

#include "automation/Takeoff.h"
#include "FakeComms.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "moddllcomms.h"
#include "SimbridgeControl.h"
#include "SimulatorOffsets.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

// Drives Takeoff through its public slots and checks what it leaves in a fake simulator, in plain
// Qt widgets and in call counters. Each test builds its own Rig, writes the simulator words it
// needs, calls a button, menu or timer slot directly, and reads the result back through the same
// link control. The order of calls matters: autotakeoff must see the aircraft standing still, so
// tests set airspeed or height only after it, and then one timtakeoff_Timer call stands for one
// second of flight. The metatype declaration lets the data tables carry HeadingMode columns.
Q_DECLARE_METATYPE(HeadingMode)

namespace {

constexpr double RunwayLatitude = 51.4775;
constexpr double RunwayLongitude = -0.4850;

// The position is held twice, as minute coordinates and as plain degrees, and both are built from
// the same two constants so that they agree whichever form the placement reads. Heading 90 and
// elevation 79 are the base of the expected values further down: 88.5 after variation, and 79 or
// 84 ft of altitude.
runwayrecord heathrow09L()
{
    runwayrecord runway;
    runway.LocID = 1;
    runway.runway = QStringLiteral("09L");
    runway.runwayheading = 90;
    runway.elevation = 79;
    runway.latitude =
        MinuteCoordinate::fromSignedDegrees(RunwayLatitude, hemisphere::North, hemisphere::South);
    runway.longitude =
        MinuteCoordinate::fromSignedDegrees(RunwayLongitude, hemisphere::East, hemisphere::West);
    runway.Runwaylatreal = RunwayLatitude;
    runway.Runwaylongreal = RunwayLongitude;
    return runway;
}

// The takeoff over the fake simulator, plain widgets and recorded calls.
struct Rig
{
    // The link is opened before Takeoff exists, and the departure button starts with the empty
    // tag, which means no crash setting has been put aside yet. The callbacks capture this and
    // read the fields when they are called, so a test can change runway, mode or variation after
    // construction and still affect the next call.
    Rig()
    {
        link.open();
        departure.setProperty(TagProperty, emptyTag());
        mainScreen.show();
        // The takeoff item keeps its enabled default, so the pair starts as takeoff offered and
        // cancel not offered. The state checks depend on this start.
        cancelItem.setEnabled(false);
        flyme.setInterval(1000);
        landme.setInterval(1000);

        TakeoffTargets targets;
        targets.link = &control;
        targets.mainScreen = &mainScreen;
        targets.sspflyfrom = &departure;
        targets.mpoptakeoff = &takeoffItem;
        targets.mpopcanceltakeoff = &cancelItem;
        // Returning true means the simulator is there and the placement may go on; false stops it.
        // The counter shows whether the check was reached at all.
        targets.minimisedcheck = [this] {
            ++minimisedChecks;
            return simulatorShown;
        };
        targets.speedtozero = [this] {
            ++speedDialogs;
            return true;
        };
        targets.simunavailable = [this] { simavailable = false; };
        targets.departureHasRunways = [this] { return airportWithRunways; };
        targets.departureRunway = [this] { return runway; };
        targets.variation = [this](double, double) { return variation; };
        takeoff = std::make_unique<Takeoff>(std::move(targets));
        CourseHandover handover;
        handover.headingmode = [this] { return mode; };
        // The timers are handed over through callbacks that return pointers to the Rig's own
        // fields. Takeoff can start and stop them, and the tests see the outcome with isActive().
        handover.timflyme = [this] { return &flyme; };
        handover.timlandme = [this] { return &landme; };
        handover.throttle = [this] { ++throttles; };
        takeoff->setHandover(std::move(handover));
    }

    // The simulator's read-only words.
    static void setAirspeed(double knots)
    {
        // The word holds knots times 128 as a whole number: 5 knots is stored as 640, and 5.1 as
        // 652.8 rounded to 653, which reads back slightly above 5.1. The limit at 5 can therefore
        // be tested from both sides.
        moddllcomms::writeWord(offsets::IndicatedAirspeed, 4, std::llround(knots * 128));
    }
    static void setOnGround(bool on)
    {
        moddllcomms::writeWord(offsets::OnTheGround, 2, on ? 1 : 0);
    }
    static void setCrashed(bool crashed)
    {
        moddllcomms::writeWord(offsets::Crashed, 2, crashed ? 1 : 0);
    }
    // The ground is held in whole metres; 100 m reads as 328 ft.
    static void setGroundMetres(int metres)
    {
        moddllcomms::writeWord(offsets::GroundAltitude, 2, metres);
    }

    // The aircraft in the air at this height above a ground of 328 ft.
    void airborne(double knots, int aboveGround)
    {
        // Sets every word that an airborne tick depends on. With aboveGround at 51 the plane
        // altitude is 379 ft over a ground of 328 ft. Call it after autotakeoff, which refuses to
        // start once there is airspeed.
        setOnGround(false);
        setGroundMetres(100);
        setAirspeed(knots);
        control.setFS98PlaneAltitude(328 + aboveGround);
    }

    FakeLink link;
    SimbridgeControl control;
    QWidget mainScreen;
    QPushButton departure;
    QAction takeoffItem;
    QAction cancelItem;
    QTimer flyme;
    QTimer landme;
    HeadingMode mode = HeadingMode::Manual;
    std::optional<runwayrecord> runway = heathrow09L();
    double variation = 0;
    bool simulatorShown = true;
    bool airportWithRunways = true;
    bool simavailable = true;
    int minimisedChecks = 0;
    int speedDialogs = 0;
    int throttles = 0;
    // Declared last so that it is destroyed first. Takeoff holds raw pointers to the link, widgets
    // and actions above and callbacks into this object, so those must outlive it.
    std::unique_ptr<Takeoff> takeoff;
};

} // namespace

class TestTakeoff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row, even when a check failed and returned
    // early. The crash test's answerer refers to local variables of that test, so it must not stay
    // installed after they are gone.
    void cleanup() { setMessageAnswerer(nullptr); }

    // A sum is wrapped only when it falls outside 0 to 360: 350 + 15 = 365 becomes 5, and 5 - 10 =
    // -5 becomes 355. Exactly 360 and exactly 0 are both left as they are, although they name the
    // same direction.
    void trueHeading_data()
    {
        QTest::addColumn<double>("magnetic");
        QTest::addColumn<double>("variation");
        QTest::addColumn<double>("expected");
        QTest::newRow("east past north") << 350.0 << 15.0 << 5.0;
        QTest::newRow("west past north") << 5.0 << -10.0 << 355.0;
        QTest::newRow("east onto 360 stays") << 355.0 << 5.0 << 360.0;
        QTest::newRow("west onto 0 stays") << 10.0 << -10.0 << 0.0;
        QTest::newRow("no variation") << 270.0 << 0.0 << 270.0;
    }
    void trueHeading()
    {
        QFETCH(double, magnetic);
        QFETCH(double, variation);
        QFETCH(double, expected);
        QCOMPARE(Takeoff::trueHeading(magnetic, variation), expected);
    }

    // The limit is strict: at exactly 5 knots the placement goes ahead without asking for the
    // speed to be brought to zero, and the first value above it asks once.
    void speedDialogOnlyAboveFiveKnots_data()
    {
        QTest::addColumn<double>("knots");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("standing") << 0.0 << 0;
        QTest::newRow("exactly 5") << 5.0 << 0;
        QTest::newRow("just above 5") << 5.1 << 1;
        QTest::newRow("flying") << 250.0 << 1;
    }
    void speedDialogOnlyAboveFiveKnots()
    {
        QFETCH(double, knots);
        QFETCH(int, dialogs);
        Rig rig;
        Rig::setAirspeed(knots);
        rig.takeoff->sspflyfrom_Click();
        QCOMPARE(rig.speedDialogs, dialogs);
    }

    void placesTheAircraftOnTheRunway()
    {
        Rig rig;
        rig.variation = -1.5;
        // Each setting starts at the opposite of what the placement should leave, so the checks
        // below prove a write and not a default that happened to match.
        rig.control.setFS98GearPosition(0);
        rig.control.setFS98ParkingBrake(false);
        rig.control.setFS98APMaster(true);
        rig.control.setFS98Throttle(2, 80);
        rig.control.setFS98Landme(true);
        rig.departure.setText(QStringLiteral("DEPARTURE - (EN ROUTE)"));
        Rig::setGroundMetres(24); // 79 ft
        rig.takeoff->sspflyfrom_Click();

        SimbridgeControl &link = rig.control;
        // Position and heading make a round trip through the simulator's words, so they are
        // compared with a tolerance. One millionth of a degree of latitude is about a third of a
        // foot.
        QVERIFY(std::abs(link.FS98PlaneLatitude() - RunwayLatitude) < 1e-6);
        QVERIFY(std::abs(link.FS98PlaneLongitude() - RunwayLongitude) < 1e-6);
        // Runway heading 90 plus a variation of -1.5 gives 88.5.
        QVERIFY(std::abs(link.FS98PlaneHeading() - 88.5) < 0.01);
        // The ground of 24 m reads as 79 ft, the same as the stored elevation, so the aircraft
        // rests at 79 without the extra 5 ft used when the two lie far apart.
        QCOMPARE(link.FS98PlaneAltitude(), 79);
        QVERIFY(link.FS98Pause());
        QVERIFY(!link.FS98Slew());
        QVERIFY(link.FS98ParkingBrake());
        QCOMPARE(link.FS98GearPosition(), qint16(1));
        QVERIFY(!link.FS98APMaster());
        QVERIFY(!link.FS98Landme());
        QCOMPARE(link.FS98Throttle(2), qint16(0));
        QCOMPARE(rig.departure.text(), QStringLiteral("DEPARTURE"));
        QVERIFY(rig.mainScreen.isVisible());
        QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
    }

    // A runway whose stored elevation is far from the simulator's ground: the
    // aircraft is put 5 ft above the stored elevation.
    void storedElevationWinsOverADistantGround()
    {
        // The ground reads 0 ft against a stored 79, so the expected altitude is 79 + 5 = 84.
        Rig rig;
        Rig::setGroundMetres(0);
        rig.takeoff->sspflyfrom_Click();
        QCOMPARE(rig.control.FS98PlaneAltitude(), 84);
        QVERIFY(rig.control.FS98Pause());
    }

    void nothingWithoutAnAirportRunwayOrSimulator_data()
    {
        QTest::addColumn<bool>("airport");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("checks");
        // No simulator checks are expected here: the test for departure runways comes first and
        // ends the click before minimisedcheck is called.
        QTest::newRow("departure without runways") << false << true << 0;
        QTest::newRow("simulator missing or minimised") << true << false << 1;
    }
    void nothingWithoutAnAirportRunwayOrSimulator()
    {
        QFETCH(bool, airport);
        QFETCH(bool, shown);
        QFETCH(int, checks);
        Rig rig;
        rig.airportWithRunways = airport;
        rig.simulatorShown = shown;
        rig.control.setFS98PlaneTrim(300);
        rig.control.setFS98IgnoreCrashes(1);
        rig.control.setFS98Landme(true);
        rig.takeoff->sspflyfrom_Click();
        QCOMPARE(rig.minimisedChecks, checks);
        // The trim is the exception to doing nothing: it goes from 300 to 0 even when the click is
        // turned down. LandMe, the button's tag and the crash setting must all stay untouched.
        QCOMPARE(rig.control.FS98PlaneTrim(), qint16(0));
        QVERIFY(rig.control.FS98Landme());
        QCOMPARE(rig.departure.property(TagProperty).toString(), emptyTag());
        QCOMPARE(rig.control.FS98IgnoreCrashes(), 1);
    }

    // The airport has runways but the chosen one yields no record. The click then reports the
    // simulator as unavailable through its callback and leaves the aircraft's latitude at the 10
    // degrees set here.
    void noRunwayRecordPlacesNothing()
    {
        Rig rig;
        rig.runway.reset();
        rig.control.setFS98PlaneLatitude(10);
        rig.takeoff->sspflyfrom_Click();
        QVERIFY(!rig.simavailable);
        QCOMPARE(rig.control.FS98PlaneLatitude(), 10.0);
    }

    void twoPlacementsKeepTheFirstCrashSetting()
    {
        Rig rig;
        rig.control.setFS98IgnoreCrashes(1);
        rig.takeoff->sspflyfrom_Click();
        QCOMPARE(rig.departure.property(TagProperty).toString(), QStringLiteral("1"));
        QCOMPARE(rig.control.FS98IgnoreCrashes(), 0);
        // By now the simulator's own crash setting is 0. If the second placement saved it again,
        // the tag would turn from 1 to 0 and the user's original setting would be lost; a tag that
        // is already filled must therefore be kept.
        rig.takeoff->sspflyfrom_Click();
        QCOMPARE(rig.departure.property(TagProperty).toString(), QStringLiteral("1"));
    }

    // A simulator that stops answering mid-placement: every access gives up after
    // the link's limit, then at once, and the placement ends.
    void placementEndsAgainstASilentSimulator()
    {
        Rig rig;
        // The failures are armed only after the Rig has opened the link. Both block and
        // double-word access fail in both directions, so no step of the placement gets an answer,
        // yet the main screen must be visible again at the end.
        rig.link.comms->failNext(FakeComms::Writexbytes, FakeComms::Forever);
        rig.link.comms->failNext(FakeComms::Readxbytes, FakeComms::Forever);
        rig.link.comms->failNext(FakeComms::WriteDword, FakeComms::Forever);
        rig.link.comms->failNext(FakeComms::ReadDword, FakeComms::Forever);
        rig.takeoff->sspflyfrom_Click();
        QVERIFY(rig.mainScreen.isVisible());
        QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
    }

    // One knot is enough to refuse. The autopilot is switched off even so, while the timer stays
    // stopped and the takeoff item stays available for another try.
    void takeoffStartsOnlyFromAStandstill()
    {
        Rig rig;
        rig.control.setFS98APMaster(true);
        Rig::setAirspeed(1);
        rig.takeoff->autotakeoff();
        QVERIFY(!rig.takeoff->timtakeoff()->isActive());
        QVERIFY(!rig.control.FS98APMaster());
        QVERIFY(rig.takeoffItem.isEnabled());
        QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
    }

    void takeoffReleasesTheBrakesAndOpensTheThrottles()
    {
        Rig rig;
        // Both course timers are running beforehand, so the checks show that a takeoff stops
        // whichever one was steering.
        rig.flyme.start();
        rig.landme.start();
        rig.control.setFS98ParkingBrake(true);
        rig.control.setFS98GearPosition(0);
        rig.control.setFS98FlapsPosition(4096);
        rig.control.setFS98PlaneTrim(-200);
        rig.takeoff->autotakeoff();
        SimbridgeControl &link = rig.control;
        QVERIFY(!link.FS98ParkingBrake());
        QCOMPARE(link.FS98GearPosition(), qint16(1));
        QCOMPARE(link.FS98FlapsPosition(), qint16(0));
        QCOMPARE(link.FS98PlaneTrim(), qint16(0));
        for (int engine = 1; engine <= 4; ++engine)
            QCOMPARE(link.FS98Throttle(engine), qint16(100));
        QVERIFY(!rig.flyme.isActive());
        QVERIFY(!rig.landme.isActive());
        QVERIFY(rig.takeoff->timtakeoff()->isActive());
        QCOMPARE(rig.takeoff->timtakeoff()->interval(), 1000);
        QVERIFY(!rig.takeoffItem.isEnabled());
        QVERIFY(rig.cancelItem.isEnabled());
        QCOMPARE(rig.takeoff->state(), TakeoffState::GroundRoll);
    }

    // The first tick at 71 knots sets the flaps to 8192, engages the autopilot and asks for 800.
    // The second finds the flaps already there and lowers the climb rate to 300. The state stays
    // GroundRoll because the on-ground word is still set.
    void groundRollSetsTakeoffFlapsOnceThenClimbs300()
    {
        Rig rig;
        rig.takeoff->autotakeoff();
        Rig::setOnGround(true);
        Rig::setAirspeed(71);
        rig.takeoff->timtakeoff_Timer();
        QCOMPARE(rig.control.FS98FlapsPosition(), qint16(8192));
        QCOMPARE(rig.control.FS98APVerticalSpeed(), 800.0F);
        QVERIFY(rig.control.FS98APAltitudeHold());
        QVERIFY(rig.control.FS98APMaster());
        QVERIFY(!rig.control.FS98APHeadingHold());
        rig.takeoff->timtakeoff_Timer();
        QCOMPARE(rig.control.FS98APVerticalSpeed(), 300.0F);
        QCOMPARE(rig.control.FS98FlapsPosition(), qint16(8192));
        QCOMPARE(rig.takeoff->state(), TakeoffState::GroundRoll);
    }

    void climbRateByAirspeed_data()
    {
        QTest::addColumn<double>("knots");
        QTest::addColumn<float>("climb"); // 0: nothing written this tick
        QTest::newRow("slow") << 99.0 << 800.0F;
        QTest::newRow("100") << 100.0 << 1200.0F;
        QTest::newRow("149") << 149.0 << 1200.0F;
        // Exactly 150 lies between the band that ends below 150 and the one that starts above it,
        // so this tick changes neither climb rate nor altitude hold.
        QTest::newRow("exactly 150") << 150.0 << 0.0F;
        QTest::newRow("151") << 151.0 << 1500.0F;
    }
    void climbRateByAirspeed()
    {
        QFETCH(double, knots);
        QFETCH(float, climb);
        Rig rig;
        rig.takeoff->autotakeoff();
        // 700 matches none of the rates in the table, and altitude hold starts off, so an
        // untouched tick can be told from one that wrote a value.
        rig.control.setFS98APVerticalSpeed(700);
        rig.control.setFS98APAltitudeHold(false);
        rig.airborne(knots, 300);
        rig.takeoff->timtakeoff_Timer();
        QCOMPARE(rig.control.FS98APVerticalSpeed(), climb == 0 ? 700.0F : climb);
        QCOMPARE(rig.control.FS98APAltitudeHold(), climb != 0);
        // The other steps run on every airborne tick.
        QVERIFY(std::abs(rig.control.FS98APAltitude() - 2328.0) < 1);
        QCOMPARE(rig.throttles, 1);
        QCOMPARE(rig.takeoff->state(), TakeoffState::ClimbOut);
    }

    // Both limits are strict. Flaps come up above 50 ft and gear above 500 ft, so 50 and 500
    // themselves still keep the earlier setting. The gear is down at the start because autotakeoff
    // lowers it.
    void gearAndFlapsComeUpByHeight_data()
    {
        QTest::addColumn<int>("aboveGround");
        QTest::addColumn<qint16>("gear");
        QTest::addColumn<qint16>("flaps");
        QTest::newRow("50 ft") << 50 << qint16(1) << qint16(8192);
        QTest::newRow("51 ft") << 51 << qint16(1) << qint16(0);
        QTest::newRow("500 ft") << 500 << qint16(1) << qint16(0);
        QTest::newRow("501 ft") << 501 << qint16(0) << qint16(0);
    }
    void gearAndFlapsComeUpByHeight()
    {
        QFETCH(int, aboveGround);
        QFETCH(qint16, gear);
        QFETCH(qint16, flaps);
        Rig rig;
        rig.takeoff->autotakeoff();
        rig.control.setFS98FlapsPosition(8192);
        rig.airborne(120, aboveGround);
        rig.takeoff->timtakeoff_Timer();
        QCOMPARE(rig.control.FS98GearPosition(), gear);
        QCOMPARE(rig.control.FS98FlapsPosition(), flaps);
    }

    // Only FlyMe and LandMe start a course timer and keep the autopilot on; Manual and AutoUpdate
    // return the aircraft with it off. Climb rate and altitude hold are cleared in all four cases.
    void completionHandsOver_data()
    {
        QTest::addColumn<HeadingMode>("mode");
        QTest::addColumn<bool>("flyme");
        QTest::addColumn<bool>("landme");
        QTest::addColumn<bool>("master");
        QTest::newRow("Manual") << HeadingMode::Manual << false << false << false;
        QTest::newRow("AutoUpdate") << HeadingMode::AutoUpdate << false << false << false;
        QTest::newRow("FlyMe") << HeadingMode::FlyMe << true << false << true;
        QTest::newRow("LandMe") << HeadingMode::LandMe << false << true << true;
    }
    void completionHandsOver()
    {
        QFETCH(HeadingMode, mode);
        QFETCH(bool, flyme);
        QFETCH(bool, landme);
        QFETCH(bool, master);
        Rig rig;
        rig.mode = mode;
        rig.takeoff->autotakeoff();
        rig.airborne(160, 1900);
        rig.takeoff->timtakeoff_Timer();
        QVERIFY2(rig.takeoff->timtakeoff()->isActive(), "1900 ft above the ground is not yet done");
        rig.airborne(160, 1901);
        rig.takeoff->timtakeoff_Timer();
        QVERIFY(!rig.takeoff->timtakeoff()->isActive());
        QCOMPARE(rig.flyme.isActive(), flyme);
        QCOMPARE(rig.landme.isActive(), landme);
        QCOMPARE(rig.control.FS98APMaster(), master);
        QCOMPARE(rig.control.FS98APVerticalSpeed(), 0.0F);
        QVERIFY(!rig.control.FS98APAltitudeHold());
        // One throttle call for each of the two ticks: the tick that completes the takeoff still
        // runs its throttle step.
        QCOMPARE(rig.throttles, 2);
        QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
    }

    // Down again after climbing away (a landing armed elsewhere): the takeoff is
    // over and stops driving the autopilot; a bounce at lift-off is not a landing.
    void backOnTheGroundAfterClimbingEndsTheTakeoff_data()
    {
        // The height is seen only on the first tick, and the ground contact comes on the second,
        // so Takeoff has to remember between ticks that it was above 100 ft. At exactly 100 the
        // contact still counts as a bounce.
        QTest::addColumn<int>("highest");
        QTest::addColumn<bool>("ended");
        QTest::newRow("bounce at 100 ft") << 100 << false;
        QTest::newRow("landed from 101 ft") << 101 << true;
        QTest::newRow("landed from 1300 ft") << 1300 << true;
    }
    void backOnTheGroundAfterClimbingEndsTheTakeoff()
    {
        QFETCH(int, highest);
        QFETCH(bool, ended);
        Rig rig;
        rig.mode = HeadingMode::LandMe;
        rig.takeoff->autotakeoff();
        rig.airborne(120, highest);
        rig.takeoff->timtakeoff_Timer();
        Rig::setOnGround(true);
        Rig::setAirspeed(40);
        rig.takeoff->timtakeoff_Timer();
        QCOMPARE(rig.takeoff->timtakeoff()->isActive(), !ended);
        QCOMPARE(rig.cancelItem.isEnabled(), !ended);
        QCOMPARE(rig.takeoffItem.isEnabled(), ended);
        QCOMPARE(rig.control.FS98APMaster(), !ended);
        if (ended) {
            QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
            QVERIFY(!rig.control.FS98APAltitudeHold());
            QCOMPARE(rig.control.FS98APVerticalSpeed(), 0.0F);
            // The mode is LandMe, yet its timer stays stopped: ending on the ground does not pass
            // through the hand-over that completion and a crash use.
            QVERIFY(!rig.landme.isActive());
            QVERIFY(!rig.flyme.isActive());
        }
    }

    void crashEndsWithTheMessage_data()
    {
        QTest::addColumn<HeadingMode>("mode");
        QTest::addColumn<bool>("flyme");
        QTest::addColumn<bool>("landme");
        // Manual starts the flyme timer after a crash, whereas a completed takeoff in Manual
        // starts neither timer.
        QTest::newRow("Manual") << HeadingMode::Manual << true << false;
        QTest::newRow("FlyMe") << HeadingMode::FlyMe << true << false;
        QTest::newRow("LandMe") << HeadingMode::LandMe << false << true;
    }
    void crashEndsWithTheMessage()
    {
        QFETCH(HeadingMode, mode);
        QFETCH(bool, flyme);
        QFETCH(bool, landme);
        Rig rig;
        rig.mode = mode;
        rig.takeoff->autotakeoff();
        Rig::setOnGround(true);
        Rig::setCrashed(true);
        QList<ShownMessage> shown;
        bool pausedWhileShown = false;
        bool tickingWhileShown = true;
        // The answerer stands in for the user and samples the state at the moment the box would be
        // open. The simulator must already be paused and the takeoff's timer stopped, since a tick
        // during an open box could find the crash again. The two flags start at the failing
        // values, so an answerer that never runs cannot pass.
        setMessageAnswerer([&](const ShownMessage &message) {
            shown << message;
            pausedWhileShown = rig.control.FS98Pause();
            tickingWhileShown = rig.takeoff->timtakeoff()->isActive();
            return boxanswer::Ok;
        });
        rig.takeoff->timtakeoff_Timer();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("'Navoria' - missed takeoff"));
        QCOMPARE(shown.first().text, Takeoff::crashText());
        QCOMPARE(shown.first().style, boxstyle::Information | boxstyle::OkOnly);
        QVERIFY(pausedWhileShown);
        QVERIFY(!tickingWhileShown);
        // The pause lasts only as long as the message; the autopilot stays off even where a course
        // timer has been started.
        QVERIFY(!rig.control.FS98Pause());
        QVERIFY(!rig.control.FS98APMaster());
        QCOMPARE(rig.flyme.isActive(), flyme);
        QCOMPARE(rig.landme.isActive(), landme);
        QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
        QVERIFY(rig.takeoffItem.isEnabled());
        QVERIFY(!rig.cancelItem.isEnabled());
    }

    // Cancelling does not lead back to Idle by itself. Cancelled lasts until the next runway
    // placement, which makes a new takeoff possible.
    void cancelLeavesBothItemsDisabledUntilAPlacement()
    {
        Rig rig;
        rig.takeoff->autotakeoff();
        rig.takeoff->canceltakeoff();
        QVERIFY(!rig.takeoff->timtakeoff()->isActive());
        QVERIFY(!rig.control.FS98APMaster());
        QCOMPARE(rig.takeoff->state(), TakeoffState::Cancelled);
        rig.takeoff->sspflyfrom_Click();
        QCOMPARE(rig.takeoff->state(), TakeoffState::Idle);
    }

    // The course following stops the takeoff's timer when Manual or AutoUpdate is
    // chosen and leaves the items: cancel is then still offered.
    void interruptedTakeoffCanBeCancelled()
    {
        Rig rig;
        rig.takeoff->autotakeoff();
        // The timer is stopped from outside, without telling Takeoff, so state() has to take the
        // timer into account to report Interrupted.
        rig.takeoff->timtakeoff()->stop();
        QCOMPARE(rig.takeoff->state(), TakeoffState::Interrupted);
        rig.takeoff->canceltakeoff();
        QCOMPARE(rig.takeoff->state(), TakeoffState::Cancelled);
    }
};

QTEST_MAIN(TestTakeoff)
#include "test_takeoff.moc"
