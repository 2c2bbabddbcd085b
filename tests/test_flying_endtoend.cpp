// SPDX-License-Identifier: GPL-3.0-or-later
// Navoria flying the running simulator stand-in at a raised time acceleration:
// FlyMe turns onto the course, reaches the cruise altitude and holds a speed
// below the learned top speed; LandMe puts the aircraft down at the destination;
// the aircraft watch takes FlyMe and LandMe away from the helicopter.

#include "automation/CourseFollowing.h"
#include "FixtureStore.h"
#include "GeoMath.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "nav/NumberFormat.h"
#include "Photographs.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "SimbridgeControl.h"
#include "SimWindowsClient.h"
#include "StandInSimulator.h"
#include "strip/StripMenu.h"
#include "VanelinkLibrary.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The fixture store's "[London] Heathrow" (N 51 28.50, W 0 27.50), 83 ft.
constexpr double DestinationLatitude = 51 + 28.50 / 60;
constexpr double DestinationLongitude = -(27.50 / 60);
constexpr double NmPerDegree = 60;
constexpr double PiOver180 = 3.14159265358979 / 180;

double distanceNm(double latitude, double longitude)
{
    const double north = (latitude - DestinationLatitude) * NmPerDegree;
    const double east = (longitude - DestinationLongitude) * NmPerDegree *
                        std::cos(DestinationLatitude * PiOver180);
    return std::hypot(north, east);
}

} // namespace

class TestFlyingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void flyMeTurnsClimbsOrDescendsAndHoldsSpeed();
    void landMePutsTheAircraftDownAtTheDestination();
    void helicopterTakesAwayFlyMeAndLandMe();
    void simulatorClosingInFlightIsShownUntilItIsBack();

private:
    // Starts the stand-in in flight, loads Navoria against it and connects.
    void startFlight(int altitudeFeet, int timeAcceleration);
    // Places the aircraft west of the destination, heading north (90 degrees
    // off the course), chooses the destination and hides the main screen.
    void placeWestOfDestination(double nauticalMiles, int altitudeFeet);

    fommain &screen() { return *m_strip->mainScreen(); }
    CourseFollowing &cf() { return screen().coursefollowing(); }
    SimbridgeControl &link() { return *screen().simbridge(); }
    double courseNumber() { return leadingNumber(screen().lblcourse()->text()); }

    std::unique_ptr<StandInSimulator> m_simulator;
    std::unique_ptr<ProgramHub> m_strip;
};

void TestFlyingEndToEnd::init()
{
    m_simulator = std::make_unique<StandInSimulator>();
    QVERIFY(m_simulator->isValid());
}

void TestFlyingEndToEnd::cleanup()
{
    if (m_strip)
        link().FS98Disconnect();
    m_strip.reset();
    m_simulator.reset();
}

void TestFlyingEndToEnd::startFlight(int altitudeFeet, int timeAcceleration)
{
    const QString folder = m_simulator->install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
    if (photographing())
        m_simulator->showWindow();
    QVERIFY(m_simulator->start(folder, altitudeFeet, timeAcceleration));
    // Navoria finds the stand-in's windows on its private socket.
    qputenv("NAVORIA_SIM_WINDOWS", QFile::encodeName(m_simulator->windowsEndpoint()));

    const QString program = m_simulator->path(QStringLiteral("navoria"));
    QVERIFY(QDir().mkpath(program));
    QVERIFY(!writeFixtureStore(program).isEmpty());
    moddllcomms::installBinding(
        std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
    m_strip = std::make_unique<ProgramHub>();
    QString error;
    QVERIFY2(m_strip->load(program, &error), qPrintable(error));
    ShellCommands::attach(*m_strip, ShellServices::system());
    QTRY_VERIFY_WITH_TIMEOUT((link().FS98Connect(), link().FS98Talking()), 20000);
}

void TestFlyingEndToEnd::placeWestOfDestination(double nauticalMiles, int altitudeFeet)
{
    const double longitude =
        DestinationLongitude -
        nauticalMiles / (NmPerDegree * std::cos(DestinationLatitude * PiOver180));
    link().setFS98PlaneLatitude(DestinationLatitude);
    link().setFS98PlaneLongitude(longitude);
    link().setFS98PlaneAltitude(altitudeFeet);
    link().setFS98PlaneHeading(0);
    link().setFS98APHeading(float(std::fmod(360.0 - link().FS98MagDec(), 360.0)));
    QTRY_VERIFY(std::abs(distanceNm(link().FS98PlaneLatitude(), link().FS98PlaneLongitude()) -
                         nauticalMiles) < 1);

    const RoutePanel &to = screen().panel(Destination);
    screen().selectEntry(to.cboareas, to.cboareas->findText(QStringLiteral("England")));
    screen().selectEntry(to.cbolocations,
                         to.cbolocations->findText(QStringLiteral("[London] Heathrow")));
    // The pilot hides the main screen: updates run from now on.
    screen().findChild<QPushButton *>(QStringLiteral("cmdhide"))->click();
    QVERIFY(!m_strip->flags().updatesuspended);
}

void TestFlyingEndToEnd::flyMeTurnsClimbsOrDescendsAndHoldsSpeed()
{
    startFlight(6000, 16);
    placeWestOfDestination(24, 6000);
    cf().scrautoalt()->setValue(400); // cruise at 4000 ft
    cf().setheadingmode(HeadingMode::FlyMe);
    QVERIFY(std::abs(GeoMath::signedDifference(90, link().FS98PlaneHeading())) > 80);
    if (photographing()) {
        screen().hide();
        if (!m_strip->isVisible())
            m_strip->toggleonscreen();
        m_strip->raise();
        photograph(QStringLiteral("flyme-1-turning.png"), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(cf().lblcurrentaircraft()->text().startsWith(u'C'), 8000);
        screen().show();
        screen().cmdpage_Click(2);
        photograph(QStringLiteral("heading-options.png"), 500, screen().frameGeometry());
        screen().cmdpage_Click(1);
        screen().hide();
    }

    // The descent to the cruise altitude at full power passes the never-exceed
    // speed, from which the link learns the top speed; the throttle then holds
    // the speed towards 40 knots below it.
    const auto onCourse = [this] {
        const double magnetic = link().FS98PlaneHeading() - link().FS98MagDec();
        return std::abs(GeoMath::signedDifference(courseNumber(), magnetic)) < 5;
    };
    const auto atCruise = [this] { return std::abs(link().FS98PlaneAltitude() - 4000) < 200; };
    const auto nearTargetSpeed = [this] {
        const double top = link().FS98PlaneMaxSpeed().toDouble();
        const double ias = link().FS98PlaneIAS();
        return top < 1000 && ias > top - 40 - 25 && ias < top - 40 + 15;
    };
    const auto state = [this] {
        return QStringLiteral("heading %1 (variation %2, course %3), altitude %4 over %5 ft, "
                              "%6 kn against a top speed of %7 kn, %8")
            .arg(link().FS98PlaneHeading())
            .arg(link().FS98MagDec())
            .arg(screen().lblcourse()->text())
            .arg(link().FS98PlaneAltitude())
            .arg(link().FS98GroundAltitude())
            .arg(link().FS98PlaneIAS())
            .arg(link().FS98PlaneMaxSpeed().toDouble())
            .arg(screen().lbldist()->text())
            .toLocal8Bit();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(onCourse() && atCruise() && nearTargetSpeed(), state().constData(),
                              60000);
    photograph(QStringLiteral("flyme-2-cruising.png"), 1000);
    photograph(QStringLiteral("flyme-3-cruising.png"), 3000);
    QCOMPARE(cf().headingmode(), HeadingMode::FlyMe);
    QVERIFY(leadingNumber(screen().lbldist()->text()) > 10);
    QVERIFY(link().FS98APMaster());
}

void TestFlyingEndToEnd::landMePutsTheAircraftDownAtTheDestination()
{
    startFlight(6000, 32);
    placeWestOfDestination(24, 6000);
    cf().scrautoalt()->setValue(400);
    cf().setheadingmode(HeadingMode::LandMe);

    QTRY_COMPARE_WITH_TIMEOUT(cf().headingmode(), HeadingMode::AutoUpdate, 60000);
    QVERIFY(link().FS98Landme());
    QCOMPARE(link().FS98FlapsPosition(), CourseFollowing::LandingFlaps);
    QTRY_VERIFY_WITH_TIMEOUT(link().FS98OnTheGround() && link().FS98PlaneIAS() < 1, 90000);
    QVERIFY(!link().FS98Crashed());
    QVERIFY(distanceNm(link().FS98PlaneLatitude(), link().FS98PlaneLongitude()) < 3);
    QCOMPARE(cf().headingmode(), HeadingMode::AutoUpdate);
}

void TestFlyingEndToEnd::helicopterTakesAwayFlyMeAndLandMe()
{
    startFlight(3000, 8);
    QTRY_COMPARE_WITH_TIMEOUT(cf().lblcurrentaircraft()->text(),
                              QStringLiteral("Cessna Skylane 182S"), 10000);
    QVERIFY(cf().option(HeadingMode::LandMe)->isEnabled());
    cf().setheadingmode(HeadingMode::LandMe);

    // The stand-in's aircraft menu writes the situation file the watch reads.
    platform::SimWindowsClient desktop(m_simulator->windowsEndpoint());
    const platform::WindowHandle main =
        desktop.findWindow(std::nullopt, QStringLiteral("Microsoft Flight Simulator 98"));
    QVERIFY(main != 0);
    const platform::MenuHandle aircraft =
        desktop.subMenu(desktop.subMenu(desktop.menuBar(main), 2), 0);
    QVERIFY(desktop.sendCommand(main, desktop.menuItemId(aircraft, 7), 800));

    QTRY_COMPARE_WITH_TIMEOUT(cf().lblcurrentaircraft()->text(),
                              QStringLiteral("Bell 206B JetRanger"),
                              CourseFollowing::AircraftWatchIntervalMs + 1000);
    QVERIFY(!cf().option(HeadingMode::FlyMe)->isEnabled());
    QVERIFY(!cf().option(HeadingMode::LandMe)->isEnabled());
    QCOMPARE(cf().headingmode(), HeadingMode::AutoUpdate);
    QVERIFY(cf().timupdate()->isActive());
    QVERIFY(!m_strip->menu().mpopupdate->isEnabled());
}

// The simulator closes while FlyMe flies: Manual is chosen, and the strip and
// the main screen say the simulator has gone instead of a course read from it;
// started again, the aircraft watch finds it and the strip's note goes.
void TestFlyingEndToEnd::simulatorClosingInFlightIsShownUntilItIsBack()
{
    startFlight(6000, 8);
    placeWestOfDestination(24, 6000);
    cf().setheadingmode(HeadingMode::FlyMe);
    QTRY_VERIFY_WITH_TIMEOUT(cf().lblcurrentaircraft()->text().startsWith(u'C'),
                             CourseFollowing::AircraftWatchIntervalMs + 2000);
    QTRY_VERIFY(leadingNumber(m_strip->lbldist()->text()) > 20);
    QVERIFY(m_strip->lblsimgone()->isHidden());

    m_simulator->stop();
    QTRY_COMPARE_WITH_TIMEOUT(cf().headingmode(), HeadingMode::Manual, 20000);
    QVERIFY(cf().simulatorgone());
    QVERIFY(m_strip->lblsimgone()->isVisible());
    QVERIFY(m_strip->lblcourse()->text().isEmpty());
    QVERIFY(m_strip->lbldist()->text().isEmpty());
    QCOMPARE(cf().lblcurrentaircraft()->text(), CourseFollowing::notRunningText());
    QCOMPARE(screen().panel(Departure).header->text(),
             QStringLiteral("DEPARTURE - (SIMULATOR CLOSED)"));
    photograph(QStringLiteral("simulator-closed-strip.png"), 500);
    // The aircraft's situation file outlives the simulator: the watch must not
    // name the aircraft again while the simulator is away.
    QTest::qWait(CourseFollowing::AircraftWatchIntervalMs + 500);
    QCOMPARE(cf().lblcurrentaircraft()->text(), CourseFollowing::notRunningText());

    QVERIFY(m_simulator->start(m_simulator->path(QStringLiteral("sim")), 6000, 8));
    QTRY_VERIFY_WITH_TIMEOUT(!cf().simulatorgone(),
                             2 * CourseFollowing::AircraftWatchIntervalMs + 5000);
    QVERIFY(m_strip->lblsimgone()->isHidden());
    QCOMPARE(cf().lblcurrentaircraft()->text(), QStringLiteral("Cessna Skylane 182S"));
    QCOMPARE(screen().panel(Departure).header->text(), QStringLiteral("DEPARTURE"));
}

QTEST_MAIN(TestFlyingEndToEnd)
#include "test_flying_endtoend.moc"
