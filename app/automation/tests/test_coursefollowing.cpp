// SPDX-License-Identifier: GPL-3.0-or-later
// Course following against the in-memory simulator: the modes, the shared
// update tick, the autopilot and speed updates, the up/down bars, the aircraft
// rules and the landing hand-over.

#include "automation/CourseFollowing.h"
#include "FakeComms.h"
#include "SimbridgeControl.h"
#include "SimulatorOffsets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

// Runs a CourseFollowing object against a fake link and compares what it does to the simulator's
// words, its own timers and the page's controls. init() builds the link, the page and the
// services, and each test then sets the simulated aircraft through the link or through raw words.
// A test acts by calling the timer slots directly or by clicking controls, so no result depends on
// real time. The services and the route figures read the test's members when called, so changing a
// member or a label is enough to change what the next tick sees. The metatype lets HeadingMode be
// a column in the data tables.
Q_DECLARE_METATYPE(HeadingMode)

namespace {

// The airspeed word holds knots times 128, so 140 knots is stored as 17920.
constexpr double SpeedScale = 128.0;
// Used to work out the expected ground height: 1000 m gives 3280.84, which rounds to 3281 ft.
constexpr double FeetPerMetre = 3.28084;

// The top arrow of an up/down bar, and the bottom one.
void stepUp(QScrollBar *bar)
{
    // triggerAction moves the bar as a click on its arrow does, so the wrapping code runs too. Qt
    // calls this action a subtraction, yet on these bars the top arrow raises the figure, for
    // example from 3000 to 3500 ft.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
}
void stepDown(QScrollBar *bar)
{
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of a
// _data table, so no row sees what an earlier one left behind.
class TestCourseFollowing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void modeSelectionSetsTimersAndPanels_data();
    void modeSelectionSetsTimersAndPanels();
    void updatesOnEveryDelayTick_data();
    void updatesOnEveryDelayTick();
    void suspendedTicksStandStillAndResume();
    void simulatorGoneFallsBackToManual();
    void simulatorGoneIsToldUntilItIsBack();
    void approachAndCruiseAltitudes_data();
    void approachAndCruiseAltitudes();
    void targetClearsTheFields_data();
    void targetClearsTheFields();
    void autopilotOffZeroesTrimOnceUnlessLanding();
    void uncheckingAltitudeStopsTheHold();
    void throttleHoldsTowardsTopSpeedLessForty_data();
    void throttleHoldsTowardsTopSpeedLessForty();
    void delayBarWrapsBetweenOneAndThirty();
    void altitudeBarWrapsInFiveHundredFeetSteps();
    void aircraftRules_data();
    void aircraftRules();
    void watchRunsRulesOncePerTitleChange();
    void landingCheck_data();
    void landingCheck();
    void suspendedTickNeverLands();

private:
    CourseFollowing &cf() { return *m_cf; }
    // Calls the shared tick slot itself instead of waiting for a mode timer. One call stands for
    // one second of the delay that the update bar sets.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            cf().updatetick_Timer();
    }
    void setAirspeed(double knots)
    {
        // Written as a raw word in the simulator's scale. The cast drops any fraction that is left
        // after scaling.
        m_fake->comms->setWord(offsets::IndicatedAirspeed, qint64(knots * SpeedScale), 4);
    }
    // The word holds whole metres in two bytes, while the link's getter gives feet; tests must
    // compare with the converted figure.
    void setGroundMetres(int metres) { m_fake->comms->setWord(offsets::GroundAltitude, metres, 2); }
    void setAutopilot(bool on) { m_fake->comms->setWord(offsets::APMaster, on ? 1 : 0, 4); }
    // Gives the bytes written at one offset, in order, since the log was last cleared. Reading a
    // value back cannot tell "not written" from "written with the same value"; this can.
    QList<QByteArray> writesAt(qint32 offset) const
    {
        QList<QByteArray> found;
        for (const FakeComms::Call &call : m_fake->comms->writes())
            if (call.offset == offset)
                found.append(call.bytes);
        return found;
    }

    // Members are destroyed in reverse order, so the fake, declared first, outlives the link
    // control and CourseFollowing, which work through it.
    std::unique_ptr<FakeLink> m_fake;
    std::unique_ptr<SimbridgeControl> m_link;
    std::unique_ptr<QWidget> m_page;
    // Shared with the object under test: a test sets updatesuspended or updatetick here and the
    // next tick works with it.
    ProgramFlags m_flags;
    // This and the other plain pointers down to m_update belong to m_page, so they are valid only
    // between init() and cleanup().
    QLabel *m_course = nullptr;
    QLabel *m_dist = nullptr;
    QTimer *m_takeoff = nullptr;
    QPushButton *m_button = nullptr;
    QAction *m_pause = nullptr;
    QAction *m_update = nullptr;
    std::unique_ptr<CourseFollowing> m_cf;
    // The answer the flightsim service gives; setting it to false makes the simulator disappear at
    // the next check.
    bool m_simulatorThere = true;
    QString m_aircraft;
    CourseFollowing::FieldElevations m_fields;
    // One entry for each call of the simulatorgone service, so the length shows whether the
    // screens were told more than once.
    QList<bool> m_goneTold;
    int m_updates = 0;
    int m_enRoute = 0;
    QList<int> m_updateTicks;
    int m_ticksSeen = 0;
};

void TestCourseFollowing::init()
{
    m_fake = std::make_unique<FakeLink>();
    m_fake->open();
    m_link = std::make_unique<SimbridgeControl>();
    m_page = std::make_unique<QWidget>();
    m_course = new QLabel(QStringLiteral("90 Deg"), m_page.get());
    // 20.5 NM is outside both the 10 NM approach and the 3 NM landing range, so a test that leaves
    // the label alone gets cruise behaviour.
    m_dist = new QLabel(QStringLiteral("20.5 NM"), m_page.get());
    m_takeoff = new QTimer(m_page.get());
    m_button = new QPushButton(m_page.get());
    m_pause = new QAction(m_page.get());
    m_update = new QAction(m_page.get());
    m_flags = ProgramFlags();
    // Ticks do not count while updates are suspended, so the flag must be false before a test
    // starts ticking.
    m_flags.updatesuspended = false;
    m_simulatorThere = true;
    m_aircraft.clear();
    m_fields = {};
    m_goneTold.clear();
    m_updates = 0;
    m_enRoute = 0;

    CourseFollowing::Services services;
    // Stores the answer in simavailable and returns it, so the flag and the result cannot differ.
    services.flightsim = [this] { return m_flags.simavailable = m_simulatorThere; };
    services.getcurlocation = [] {};
    services.calculate = [this] { ++m_updates; };
    services.currentaircraft = [this] { return m_aircraft; };
    services.showEnRoute = [this] { ++m_enRoute; };
    services.letEventsRun = [] {};
    services.fieldelevations = [this] { return m_fields; };
    services.simulatorgone = [this](bool gone) { m_goneTold.append(gone); };
    // The figures are functions over the labels' text, so a test moves the aircraft along its
    // route with setText alone.
    const RouteFigures figures{[this] { return m_course->text(); },
                               [this] { return m_dist->text(); }};
    m_cf =
        std::make_unique<CourseFollowing>(m_flags, m_link.get(), figures, m_page.get(), services);
    // A reset enables the button and both actions. The last argument is the update action, which
    // the aircraft rules then switch on or off for each aircraft.
    m_cf->setResetTargets({m_button}, {m_pause, m_update}, m_update);
    // Whether this timer runs tells CourseFollowing that a takeoff is in progress: manual and
    // update modes stop it, and no landing starts while it runs.
    m_cf->setTakeoffTimer(m_takeoff);
}

void TestCourseFollowing::cleanup()
{
    // CourseFollowing goes first because it works with the page's widgets and the link; the fake
    // goes last because the link talks to it.
    m_cf.reset();
    m_page.reset();
    m_link.reset();
    m_fake.reset();
}

void TestCourseFollowing::modeSelectionSetsTimersAndPanels_data()
{
    QTest::addColumn<HeadingMode>("mode");
    QTest::addColumn<QString>("running"); // the one mode timer running, if any
    QTest::addColumn<bool>("delayShown");
    QTest::addColumn<bool>("altitudeShown");
    QTest::addColumn<bool>("takeoffKept");
    // The empty name matches none of the three mode timers, so the loop in the test expects all of
    // them to be stopped.
    QTest::newRow("manual") << HeadingMode::Manual << QString() << false << false << false;
    QTest::newRow("update") << HeadingMode::AutoUpdate << "timupdate" << true << false << false;
    QTest::newRow("fly me") << HeadingMode::FlyMe << "timflyme" << true << true << true;
    QTest::newRow("land me") << HeadingMode::LandMe << "timlandme" << true << true << true;
}

void TestCourseFollowing::modeSelectionSetsTimersAndPanels()
{
    QFETCH(HeadingMode, mode);
    QFETCH(QString, running);
    QFETCH(bool, delayShown);
    QFETCH(bool, altitudeShown);
    QFETCH(bool, takeoffKept);
    // Start from another automatic mode with the takeoff running.
    cf().setheadingmode(mode == HeadingMode::FlyMe ? HeadingMode::LandMe : HeadingMode::FlyMe);
    m_takeoff->start();
    // A count other than 0 makes the restart visible: the automatic modes set it to 0, while
    // manual leaves the 4 alone.
    m_flags.updatetick = 4;

    // Clicking the option, not calling setheadingmode, also checks that the button is connected to
    // the mode change.
    cf().option(mode)->click();

    QCOMPARE(cf().headingmode(), mode);
    QVERIFY(cf().option(mode)->isChecked());
    for (QTimer *timer : {cf().timupdate(), cf().timflyme(), cf().timlandme()})
        QCOMPARE(timer->isActive(), timer->objectName() == running);
    // The page is never shown, so isVisible() would be false for every panel; isVisibleTo() tells
    // whether the panel would show along with the page.
    QCOMPARE(cf().picupdatetype()->isVisibleTo(m_page.get()), delayShown);
    QCOMPARE(cf().picaltitude()->isVisibleTo(m_page.get()), altitudeShown);
    QCOMPARE(m_takeoff->isActive(), takeoffKept);
    QCOMPARE(m_flags.updatetick, mode == HeadingMode::Manual ? 4 : 0);
}

void TestCourseFollowing::updatesOnEveryDelayTick_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("updatedAt");
    QTest::newRow("1 second") << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("5 seconds") << 5 << QList<int>{5, 10};
}

void TestCourseFollowing::updatesOnEveryDelayTick()
{
    QFETCH(int, delay);
    QFETCH(QList<int>, updatedAt);
    cf().setheadingmode(HeadingMode::AutoUpdate);
    // Moving the bar sets the tick count back to 0, so the delay is set before the first tick is
    // counted.
    cf().scrupdate()->setValue(delay);
    QList<int> seen;
    for (int t = 1; t <= 10; ++t) {
        // The counter is compared around each tick to record which ticks updated, not just how
        // many: a delay of 5 must give 5 and 10.
        const int before = m_updates;
        tick();
        if (m_updates > before)
            seen.append(t);
    }
    QCOMPARE(seen, updatedAt);
    QCOMPARE(m_enRoute, updatedAt.size());
}

void TestCourseFollowing::suspendedTicksStandStillAndResume()
{
    cf().setheadingmode(HeadingMode::AutoUpdate);
    cf().scrupdate()->setValue(3);
    // With a delay of 3, two ticks bring the count to 2. The ten suspended ticks must leave it
    // there, so the first tick after resuming makes it 3, updates once and sets it back to 0.
    tick(2);
    m_flags.updatesuspended = true;
    tick(10);
    QCOMPARE(m_flags.updatetick, 2);
    QCOMPARE(m_updates, 0);
    m_flags.updatesuspended = false;
    tick();
    QCOMPARE(m_updates, 1);
    QCOMPARE(m_flags.updatetick, 0);
}

void TestCourseFollowing::simulatorGoneFallsBackToManual()
{
    cf().setheadingmode(HeadingMode::FlyMe);
    m_simulatorThere = false;
    tick();
    QCOMPARE(cf().headingmode(), HeadingMode::Manual);
    QVERIFY(cf().option(HeadingMode::Manual)->isChecked());
    for (QTimer *timer : {cf().timupdate(), cf().timflyme(), cf().timlandme()})
        QVERIFY(!timer->isActive());
    QVERIFY(cf().picupdatetype()->isHidden());
    QVERIFY(cf().picaltitude()->isHidden());
    QCOMPARE(m_updates, 0);
    // The tick was counted before the simulator was found to be gone, and the change to manual
    // does not clear the count.
    QCOMPARE(m_flags.updatetick, 1);
    // The fallback comes before the autopilot is touched, so no heading is written to a simulator
    // that is not there.
    QVERIFY(writesAt(offsets::APHeading).isEmpty());
}

// The screens are told, and the aircraft status stops naming the aircraft
// (whose situation file stays behind) until the simulator is back.
void TestCourseFollowing::simulatorGoneIsToldUntilItIsBack()
{
    m_aircraft = QStringLiteral("Cessna Skylane 182S");
    cf().timaircraft_Timer();
    cf().setheadingmode(HeadingMode::FlyMe);
    m_simulatorThere = false;
    tick();
    QCOMPARE(m_goneTold, QList<bool>{true});
    QVERIFY(cf().simulatorgone());
    QCOMPARE(cf().lblcurrentaircraft()->text(), CourseFollowing::notRunningText());
    // The aircraft service still gives the Cessna's title here. The watch must neither show it nor
    // tell the screens a second time while the simulator is gone.
    cf().timaircraft_Timer();
    QCOMPARE(cf().lblcurrentaircraft()->text(), CourseFollowing::notRunningText());
    QCOMPARE(m_goneTold, QList<bool>{true});

    m_simulatorThere = true;
    cf().timaircraft_Timer();
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    QCOMPARE(m_goneTold, (QList<bool>{true, false}));
    QVERIFY(!cf().simulatorgone());
    QCOMPARE(cf().lblcurrentaircraft()->text(), m_aircraft);
}

void TestCourseFollowing::approachAndCruiseAltitudes_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<int>("groundMetres");
    QTest::addColumn<int>("altitude");
    QTest::addColumn<float>("verticalSpeed");   // 77 when left alone
    QTest::addColumn<int>("targetAboveGround"); // -1: the cruise figure itself
    // A vertical speed that none of the rules sets, so finding it afterwards proves that the rate
    // was left alone.
    const float kept = 77;
    const float approachClimb = CourseFollowing::ApproachClimbRate;
    const float cruiseClimb = CourseFollowing::CruiseClimbRate;
    QTest::newRow("approach, exactly at 3000") << "5 NM" << 0 << 3000 << 0.0F << 3000;
    // The approach aims at 3000 ft above the ground and levels off inside a band of 150 ft on
    // either side. The edges belong to the climb and the descent: 2850 climbs, 2851 levels and
    // 3150 descends.
    QTest::newRow("approach, at 2850 climbs") << "5 NM" << 0 << 2850 << approachClimb << 3000;
    QTest::newRow("approach, at 2851 levels") << "9.99 NM" << 0 << 2851 << 0.0F << 3000;
    QTest::newRow("approach, at 3150 descends") << "5 NM" << 0 << 3150 << -1200.0F << 3000;
    QTest::newRow("spot on is the approach") << "Spot on" << 0 << 9000 << -1200.0F << 3000;
    // The ground is 3281 ft, so the target is 6281 ft and an aircraft at 2000 ft has to climb.
    QTest::newRow("approach over high ground") << "2 NM" << 1000 << 2000 << approachClimb << 3000;
    // Exactly 10 NM is still cruise; the approach begins below that, as the 9.99 NM row shows.
    QTest::newRow("cruise, low climbs") << "10 NM" << 0 << 1000 << cruiseClimb << -1;
    QTest::newRow("cruise, high descends") << "40 NM" << 0 << 5000 << -850.0F << -1;
    QTest::newRow("cruise, level kept") << "40 NM" << 0 << 3000 << kept << -1;
    // Ground 3281 ft: compared with ground + 3000, but the target stays 1000 ft
    // above the ground rather than the 3000 ft cruise figure inside the hill.
    QTest::newRow("cruise over high ground") << "40 NM" << 1000 << 5000 << cruiseClimb << 1000;
}

void TestCourseFollowing::approachAndCruiseAltitudes()
{
    QFETCH(QString, distance);
    QFETCH(int, groundMetres);
    QFETCH(int, altitude);
    QFETCH(float, verticalSpeed);
    QFETCH(int, targetAboveGround);
    setAutopilot(true);
    setGroundMetres(groundMetres);
    m_link->setFS98PlaneAltitude(altitude);
    m_link->setFS98APVerticalSpeed(77);
    m_link->setFS98PlaneMaxSpeed(2000);
    m_dist->setText(distance);
    m_course->setText(QStringLiteral("123 Deg"));

    cf().newheading();

    const int ground = m_link->FS98GroundAltitude();
    QCOMPARE(ground, qRound(groundMetres * FeetPerMetre));
    QVERIFY(m_link->FS98APHeadingHold());
    QCOMPARE(qRound(m_link->FS98APHeading()), 123);
    QCOMPARE(m_link->FS98APVerticalSpeed(), verticalSpeed);
    QVERIFY(m_link->FS98APAltitudeHold());
    // -1 stands for the cruise figure of 3000 ft; other values are added to the ground height that
    // the link reports in feet.
    const double target = targetAboveGround < 0 ? 3000 : ground + targetAboveGround;
    QCOMPARE(qRound(m_link->FS98APAltitude()), qRound(target));
    QVERIFY(cf().apwason());
}

// The ground under the aircraft is 0 ft here (as over a valley), the cruise
// figure 3000 ft: the fields' elevations keep the target clear of them.
void TestCourseFollowing::targetClearsTheFields_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<int>("altitude");
    QTest::addColumn<int>("departure");   // -1: not known
    QTest::addColumn<int>("destination"); // -1: not known
    QTest::addColumn<float>("verticalSpeed");
    QTest::addColumn<int>("target");
    const float cruiseClimb = CourseFollowing::CruiseClimbRate;
    const float approachClimb = CourseFollowing::ApproachClimbRate;
    // The target stays 1000 ft above the higher field: 6187 + 1000 = 7187, which is more than the
    // 3000 ft cruise figure. The next row swaps the fields to show that their order does not
    // matter.
    QTest::newRow("en route below high fields climbs")
        << "40 NM" << 6500 << 5431 << 6187 << cruiseClimb << 7187;
    QTest::newRow("en route, the higher field counts")
        << "40 NM" << 6500 << 6187 << 5431 << cruiseClimb << 7187;
    QTest::newRow("en route above them descends to them")
        << "40 NM" << 9000 << 5431 << 6187 << -850.0F << 7187;
    // The higher field gives only 200 + 1000 = 1200 ft, so the cruise figure of 3000 ft wins.
    QTest::newRow("en route over low fields: the cruise figure")
        << "40 NM" << 5000 << 100 << 200 << -850.0F << 3000;
    QTest::newRow("en route, fields not known") << "40 NM" << 5000 << -1 << -1 << -850.0F << 3000;
    QTest::newRow("approach below the destination climbs")
        << "5 NM" << 5000 << 5431 << 6187 << approachClimb << 7187;
    // 7100 is 87 ft below the target of 7187, inside the 150 ft band, so the aircraft levels off
    // and does not climb.
    QTest::newRow("approach, level with the destination's floor")
        << "5 NM" << 7100 << -1 << 6187 << 0.0F << 7187;
    // On the approach only the destination counts. The 9000 ft departure would ask for 10000 ft,
    // but the target stays at 3000 ft.
    QTest::newRow("approach, the departure is behind")
        << "5 NM" << 3000 << 9000 << 100 << 0.0F << 3000;
}

void TestCourseFollowing::targetClearsTheFields()
{
    QFETCH(QString, distance);
    QFETCH(int, altitude);
    QFETCH(int, departure);
    QFETCH(int, destination);
    QFETCH(float, verticalSpeed);
    QFETCH(int, target);
    // Turns the tables' -1 into an empty optional, which is how the service reports an elevation
    // that is not known.
    const auto known = [](int feet) { return feet < 0 ? std::optional<int>() : feet; };
    m_fields = {known(departure), known(destination)};
    setAutopilot(true);
    setGroundMetres(0);
    m_link->setFS98PlaneAltitude(altitude);
    m_link->setFS98APVerticalSpeed(77);
    m_link->setFS98PlaneMaxSpeed(2000);
    m_dist->setText(distance);

    cf().newheading();

    QCOMPARE(m_link->FS98APVerticalSpeed(), verticalSpeed);
    QVERIFY(m_link->FS98APAltitudeHold());
    QCOMPARE(qRound(m_link->FS98APAltitude()), target);
}

void TestCourseFollowing::autopilotOffZeroesTrimOnceUnlessLanding()
{
    setAutopilot(true);
    // A pass with the autopilot on sets apwason, which the later passes need in order to notice
    // that it has been switched off.
    cf().newheading();
    QVERIFY(cf().apwason());
    setAutopilot(false);
    m_link->setFS98Landme(true);
    m_link->setFS98PlaneTrim(40);
    cf().newheading();
    QCOMPARE(m_link->FS98PlaneTrim(), qint16(40)); // landing: the trim is the simulator's
    QVERIFY(cf().apwason());
    m_link->setFS98Landme(false);
    // The first pass with the autopilot off and no landing under way zeroes the trim and clears
    // apwason, so this happens once for each switch-off.
    cf().newheading();
    QCOMPARE(m_link->FS98PlaneTrim(), qint16(0));
    QVERIFY(!cf().apwason());
    // With apwason already false, a trim set by hand must survive further passes.
    m_link->setFS98PlaneTrim(40);
    m_link->setFS98APAltitudeHold(false);
    cf().newheading();
    QCOMPARE(m_link->FS98PlaneTrim(), qint16(40));
    QVERIFY(m_link->FS98APHeadingHold()); // the heading is set whatever the master says
    QVERIFY(!m_link->FS98APAltitudeHold());
}

void TestCourseFollowing::uncheckingAltitudeStopsTheHold()
{
    setAutopilot(true);
    m_link->setFS98APAltitudeHold(true);
    m_link->setFS98APVerticalSpeed(500);
    // The box starts checked, so this click clears it: the feet panel hides, the hold is released
    // and the vertical speed goes to 0.
    cf().chkaltitude()->click();
    QVERIFY(cf().picfeet()->isHidden());
    QVERIFY(!m_link->FS98APAltitudeHold());
    QCOMPARE(m_link->FS98APVerticalSpeed(), 0.0F);
    m_link->setFS98Throttle(1, 50);
    // 60 knots is 100 below the target of 200 - 40 = 160, so a throttle update would open engine 1
    // from 50 to 60. It must stay at 50, since the speed is not held while the altitude box is
    // clear.
    setAirspeed(60);
    m_link->setFS98PlaneMaxSpeed(200);
    cf().newheading();
    QVERIFY(!m_link->FS98APAltitudeHold());
    QCOMPARE(m_link->FS98Throttle(1), qint16(50));
    QVERIFY(cf().apwason());
    cf().chkaltitude()->click();
    QVERIFY(!cf().picfeet()->isHidden());
}

void TestCourseFollowing::throttleHoldsTowardsTopSpeedLessForty_data()
{
    QTest::addColumn<double>("ias");
    QTest::addColumn<int>("engine1");
    QTest::addColumn<int>("engine1After");
    QTest::addColumn<int>("engine2After"); // engine 2 starts at 30
    // Top speed 180: the target is 140.
    QTest::newRow("at target") << 140.0 << 50 << 50 << 30;
    // Being 19 knots slow is tolerated; from 20 knots, as in the next row, both engines open by
    // 10.
    QTest::newRow("just under target") << 121.0 << 50 << 50 << 30;
    QTest::newRow("20 under opens") << 120.0 << 50 << 60 << 40;
    QTest::newRow("too slow at 80 opens") << 100.0 << 80 << 90 << 40;
    // Engine 1 decides for both engines: at 85 it gets no further step, and engine 2 stays at 30
    // although it has room.
    QTest::newRow("too slow at 85 stays") << 100.0 << 85 << 85 << 30;
    QTest::newRow("too fast closes") << 150.0 << 50 << 40 << 20;
    QTest::newRow("too fast at 10 closes") << 150.0 << 10 << 0 << 20;
    // A step of 10 would take engine 1 below 0, so neither engine is closed; from exactly 10 it
    // still closes to 0.
    QTest::newRow("too fast at 5 stays") << 150.0 << 5 << 5 << 30;
}

void TestCourseFollowing::throttleHoldsTowardsTopSpeedLessForty()
{
    QFETCH(double, ias);
    QFETCH(int, engine1);
    QFETCH(int, engine1After);
    QFETCH(int, engine2After);
    m_link->setFS98PlaneMaxSpeed(180);
    setAirspeed(ias);
    m_link->setFS98Throttle(1, qint16(engine1));
    m_link->setFS98Throttle(2, 30);
    cf().throttle();
    QCOMPARE(int(m_link->FS98Throttle(1)), engine1After);
    QCOMPARE(int(m_link->FS98Throttle(2)), engine2After);
}

void TestCourseFollowing::delayBarWrapsBetweenOneAndThirty()
{
    QScrollBar *bar = cf().scrupdate();
    QCOMPARE(bar->value(), 1);
    // A count in progress, to show that changing the delay starts the wait again from 0.
    m_flags.updatetick = 3;
    stepDown(bar);
    QCOMPARE(bar->value(), 30);
    QCOMPARE(cf().lblupdate()->text(), QStringLiteral("30"));
    QCOMPARE(cf().lblupdatefreq()->text(), QStringLiteral("seconds"));
    QCOMPARE(m_flags.updatetick, 0);
    stepUp(bar);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(cf().lblupdate()->text(), QStringLiteral("1"));
    QCOMPARE(cf().lblupdatefreq()->text(), QStringLiteral("second"));
    stepUp(bar);
    QCOMPARE(cf().lblupdate()->text(), QStringLiteral("2"));
    QCOMPARE(cf().lblupdatefreq()->text(), QStringLiteral("seconds"));
}

void TestCourseFollowing::altitudeBarWrapsInFiveHundredFeetSteps()
{
    QScrollBar *bar = cf().scrautoalt();
    QCOMPARE(cf().lblautoalt()->text(), QStringLiteral("3000"));
    stepUp(bar);
    QCOMPARE(cf().lblautoalt()->text(), QStringLiteral("3500"));
    // The bar's value is not in feet: 50 shows as 500, the low end from which the next step down
    // wraps to 30000.
    bar->setValue(50);
    QCOMPARE(cf().lblautoalt()->text(), QStringLiteral("500"));
    stepDown(bar);
    QCOMPARE(cf().lblautoalt()->text(), QStringLiteral("30000"));
    stepUp(bar);
    QCOMPARE(cf().lblautoalt()->text(), QStringLiteral("30500"));
    // Going up, the bar passes 30000 and wraps only after 30500, and it comes back at 1000, not at
    // 500.
    stepUp(bar);
    QCOMPARE(cf().lblautoalt()->text(), QStringLiteral("1000"));
}

void TestCourseFollowing::aircraftRules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<HeadingMode>("before");
    QTest::addColumn<bool>("flyme");
    QTest::addColumn<bool>("landme");
    QTest::addColumn<bool>("update");
    QTest::addColumn<HeadingMode>("after");
    QTest::addColumn<bool>("reset");
    using M = HeadingMode;
    // An aircraft that may not use the current mode drops to one it may: here from fly me to
    // update, because fly me is switched off.
    QTest::newRow("helicopter flying")
        << "Bell 206B JetRanger" << M::FlyMe << false << false << false << M::AutoUpdate << true;
    // Only land me is refused here, so the mode drops a single step, to fly me.
    QTest::newRow("airliner landing")
        << "Boeing 737-400" << M::LandMe << true << false << true << M::FlyMe << true;
    QTest::newRow("retractable landing")
        << "Cessna Skylane 182R RG" << M::LandMe << true << true << true << M::LandMe << true;
    QTest::newRow("skylane") << "Cessna Skylane 182S" << M::FlyMe << true << true << true
                             << M::FlyMe << true;
    QTest::newRow("aerobatic landing")
        << "Extra 300S" << M::LandMe << false << false << false << M::AutoUpdate << true;
    QTest::newRow("business jet") << "Learjet 45" << M::LandMe << true << false << true << M::FlyMe
                                  << true;
    // The one row without a reset: the disabled controls stay disabled and the trim keeps its 25.
    QTest::newRow("sailplane") << "Schweizer 2-32 Sailplane" << M::FlyMe << false << false << false
                               << M::AutoUpdate << false;
    // Manual is never raised to an automatic mode; only a mode that the aircraft may not use is
    // changed.
    QTest::newRow("camel, manual")
        << "Sopwith Camel" << M::Manual << false << false << false << M::Manual << true;
    QTest::newRow("unknown landing")
        << "Piper Cub" << M::LandMe << true << false << true << M::FlyMe << true;
    QTest::newRow("case counts") << "learjet 45" << M::AutoUpdate << true << false << true
                                 << M::AutoUpdate << true;
    QTest::newRow("empty title") << "" << M::LandMe << true << false << true << M::FlyMe << true;
}

void TestCourseFollowing::aircraftRules()
{
    QFETCH(QString, title);
    QFETCH(HeadingMode, before);
    QFETCH(bool, flyme);
    QFETCH(bool, landme);
    QFETCH(bool, update);
    QFETCH(HeadingMode, after);
    QFETCH(bool, reset);
    cf().setheadingmode(before);
    // Controls a reset would enable, and a trim it would zero.
    m_button->setEnabled(false);
    m_pause->setEnabled(false);
    cf().frmheadingopt()->setEnabled(false);
    m_link->setFS98PlaneTrim(25);

    // The rules take the title from this label and not from the aircraft service, so the test can
    // set it directly.
    cf().lblcurrentaircraft()->setText(title);
    cf().aircraftrules();

    QCOMPARE(cf().option(HeadingMode::FlyMe)->isEnabled(), flyme);
    QCOMPARE(cf().option(HeadingMode::LandMe)->isEnabled(), landme);
    QCOMPARE(m_update->isEnabled(), update);
    QCOMPARE(cf().headingmode(), after);
    QVERIFY(cf().option(after)->isChecked());
    QCOMPARE(cf().timupdate()->isActive(), after == HeadingMode::AutoUpdate);
    QCOMPARE(cf().timflyme()->isActive(), after == HeadingMode::FlyMe);
    QCOMPARE(cf().timlandme()->isActive(), after == HeadingMode::LandMe);
    QCOMPARE(m_button->isEnabled(), reset);
    QCOMPARE(m_pause->isEnabled(), reset);
    QCOMPARE(cf().frmheadingopt()->isEnabled(), reset);
    QCOMPARE(m_link->FS98PlaneTrim(), qint16(reset ? 0 : 25));
}

void TestCourseFollowing::watchRunsRulesOncePerTitleChange()
{
    QCOMPARE(cf().lblcurrentaircraft()->text(), QStringLiteral("Flight Simulator is not running"));
    m_aircraft = QStringLiteral("Learjet 45");
    cf().timaircraft_Timer();
    QCOMPARE(cf().lblcurrentaircraft()->text(), m_aircraft);
    QCOMPARE(cf().lastaircraft(), m_aircraft);
    QVERIFY(m_button->isEnabled());
    // Used as a marker: the rules' reset would enable the button again, so its state shows whether
    // they ran.
    m_button->setEnabled(false);
    cf().timaircraft_Timer();
    QVERIFY(!m_button->isEnabled()); // the same title: the rules did not run again
    m_aircraft = QStringLiteral("Bell 206B JetRanger");
    cf().timaircraft_Timer();
    QVERIFY(m_button->isEnabled());
    QVERIFY(!cf().option(HeadingMode::FlyMe)->isEnabled());
    QCOMPARE(cf().lastaircraft(), m_aircraft);
}

void TestCourseFollowing::landingCheck_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<int>("flapsBefore");
    QTest::addColumn<bool>("lands");
    QTest::addColumn<bool>("flapsWritten");
    QTest::addColumn<bool>("onGround");
    QTest::addColumn<bool>("takeoffClimbing");
    // The limit is strict: 3.00 NM keeps land me waiting, while 2.99 NM hands over to the landing.
    QTest::newRow("3.00 NM is not near") << "3.00 NM" << 0 << false << false << false << false;
    QTest::newRow("2.99 NM lands") << "2.99 NM" << 0 << true << true << false << false;
    QTest::newRow("spot on lands") << "Spot on" << 0 << true << true << false << false;
    // The flaps are already at the landing position of 6141, so the landing goes ahead without
    // writing them again.
    QTest::newRow("flaps already set") << "1 NM" << 6141 << true << false << false << false;
    QTest::newRow("not on the ground") << "Spot on" << 0 << false << false << true << false;
    QTest::newRow("not while the takeoff climbs") << "1 NM" << 0 << false << false << false << true;
}

void TestCourseFollowing::landingCheck()
{
    QFETCH(QString, distance);
    QFETCH(int, flapsBefore);
    QFETCH(bool, lands);
    QFETCH(bool, flapsWritten);
    QFETCH(bool, onGround);
    QFETCH(bool, takeoffClimbing);
    m_link->setFS98FlapsPosition(qint16(flapsBefore));
    m_fake->comms->setWord(offsets::OnTheGround, onGround ? 1 : 0, 2);
    cf().setheadingmode(HeadingMode::LandMe);
    if (takeoffClimbing)
        m_takeoff->start();
    m_dist->setText(distance);
    // Setting the flaps above was itself a write, so the log is cleared to leave only what the
    // tick writes.
    m_fake->comms->clearLog();

    // The delay is 1 at the start, so a single tick runs a whole update together with the landing
    // check.
    tick();

    QCOMPARE(m_updates, 1);
    QCOMPARE(cf().headingmode(), lands ? HeadingMode::AutoUpdate : HeadingMode::LandMe);
    QCOMPARE(cf().timupdate()->isActive(), lands);
    QCOMPARE(cf().timlandme()->isActive(), !lands);
    QCOMPARE(writesAt(offsets::Flaps).isEmpty(), !flapsWritten);
    QCOMPARE(m_link->FS98FlapsPosition(), qint16(lands ? 6141 : flapsBefore));
    QList<bool> pulses;
    // Reduces each write to on or off: a word of zero bytes is off. A landing must write on, off,
    // on in that order, and without a landing nothing may be written.
    for (const QByteArray &word : writesAt(offsets::Landme))
        pulses.append(word != QByteArray(word.size(), '\0'));
    const QList<bool> pulsed{true, false, true};
    QCOMPARE(pulses, lands ? pulsed : QList<bool>());
}

void TestCourseFollowing::suspendedTickNeverLands()
{
    cf().setheadingmode(HeadingMode::LandMe);
    m_dist->setText(QStringLiteral("Spot on"));
    cf().scrupdate()->setValue(2);
    // Brings the count to 1 of 2, so one more counted tick would update and, being spot on, land.
    // The five suspended ticks must do neither.
    tick(); // before the delay has passed
    m_flags.updatesuspended = true;
    tick(5);
    QCOMPARE(m_updates, 0);
    QCOMPARE(cf().headingmode(), HeadingMode::LandMe);
    QVERIFY(writesAt(offsets::Landme).isEmpty());
}

// Creates the QApplication that must exist before init() builds its widgets, then runs the tests.
QTEST_MAIN(TestCourseFollowing)
#include "test_coursefollowing.moc"
