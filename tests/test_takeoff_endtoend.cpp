// SPDX-License-Identifier: GPL-3.0-or-later
// Onto the runway, into the air, the tower views and a flight over rising
// ground, end to end against the running simulator stand-in: Navoria's strip
// and main screen over the shipped location store, the link through vanelink
// and the simulator's windows through its window socket. With NAVORIA_SCREENSHOTS naming a folder,
// pictures of the placed aircraft, the climb-out and the tower view with its dialog are saved.

#include "automation/CourseFollowing.h"
#include "automation/picctview.h"
#include "automation/SimulatorWindow.h"
#include "automation/Takeoff.h"
#include "automation/TowerView.h"
#include "GeoMath.h"
#include "kit/Controls.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "nav/NumberFormat.h"
#include "NavoriaWithShell.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "StandInSimulator.h"
#include "store/LocationStore.h"
#include "strip/StripMenu.h"
#include "TowerWords.h"
#include "VanelinkLibrary.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

const QString Area = QStringLiteral("United Kingdom");
const QString Heathrow = QStringLiteral("[London] London Heathrow Airport");
const QString Kidlington = QStringLiteral("[Kidlington] Oxford (Kidlington) Airport");
const QString Colorado = QStringLiteral("United States - Colorado");
const QString Denver = QStringLiteral("[Denver] Denver International Airport");
const QString ColoradoSprings =
    QStringLiteral("[Colorado Springs] City of Colorado Springs Municipal Airport");

bool photographing()
{
    return !qEnvironmentVariableIsEmpty("NAVORIA_SCREENSHOTS");
}

// The main screen goes to the lower right so that the stand-in's map shows.
void photograph(const QString &name, QWidget *mainScreen = nullptr)
{
    if (!photographing())
        return;
    if (mainScreen)
        mainScreen->move(760, 640);
    QTest::qWait(1500);
    const QString folder = qEnvironmentVariable("NAVORIA_SCREENSHOTS");
    QDir().mkpath(folder);
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name));
}

} // namespace

class TestTakeoffEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_simulator.isValid());
        m_folder = m_simulator.install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
        if (photographing())
            m_simulator.showWindow();
        startSimulator({});
        qputenv("NAVORIA_SIM_WINDOWS", m_simulator.windowsEndpoint().toLocal8Bit());
        moddllcomms::installBinding(
            std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
        setMessageAnswerer([this](const ShownMessage &message) {
            m_messages << message;
            return boxanswer::Ok;
        });

        QString error;
        m_strip = loadNavoriaWithShell(&error);
        QVERIFY2(m_strip, qPrintable(error));
        m_screen = m_strip->mainScreen();
        m_link = m_screen->simbridge();
        m_takeoff = m_screen->findChild<Takeoff *>();
        m_tower = m_screen->findChild<picctview *>();
        QVERIFY(m_takeoff && m_tower);
        connectLink();

        chooseRunway(Departure, QStringLiteral("09L"), Heathrow);
        chooseRunway(Destination, QStringLiteral("01"), Kidlington);
    }

    void cleanupTestCase()
    {
        setMessageAnswerer(nullptr);
        if (m_link)
            m_link->FS98Disconnect();
        m_strip.reset();
    }

    // From the air somewhere else to stopped and paused on the chosen runway.
    void departurePlacesTheAircraftOnTheRunway()
    {
        QVERIFY(!m_link->FS98OnTheGround());
        QVERIFY(m_link->FS98PlaneIAS() > 5);
        const runwayrecord runway = departureRunway();
        m_link->setFS98IgnoreCrashes(1);

        QTest::mouseClick(m_screen->panel(Departure).header, Qt::LeftButton);

        QVERIFY(m_link->FS98GetDistance(runway.Runwaylatreal, runway.Runwaylongreal) < 0.1);
        const double variation = m_screen->magmodel().magneticdeclination(
            runway.latitude.degrees, -runway.longitude.degrees);
        const double wanted = Takeoff::trueHeading(*runway.runwayheading, variation);
        QVERIFY2(std::abs(GeoMath::signedDifference(m_link->FS98PlaneHeading(), wanted)) < 2,
                 qPrintable(QString::number(m_link->FS98PlaneHeading())));
        QVERIFY(m_link->FS98OnTheGround());
        QVERIFY(m_link->FS98Pause());
        QVERIFY(m_link->FS98PlaneIAS() < 1);
        QCOMPARE(m_screen->panel(Departure).header->property(TagProperty).toString(),
                 QStringLiteral("1"));
        QCOMPARE(m_takeoff->state(), TakeoffState::Idle);
        photograph(QStringLiteral("takeoff-placed.png"), m_screen);
    }

    // Hidden to the tray, the crash setting comes back; the takeoff flies the
    // aircraft up to 1900 ft above the ground and hands over to FlyMe.
    void takeoffClimbsOutAndHandsOver()
    {
        placeOnRunway();
        CourseFollowing &course = m_screen->coursefollowing();
        course.setheadingmode(HeadingMode::FlyMe);
        hideMainScreen();
        QCOMPARE(m_link->FS98IgnoreCrashes(), 1);

        m_strip->menu().mpoptakeoff->trigger();
        QCOMPARE(m_takeoff->state(), TakeoffState::GroundRoll);
        QVERIFY(m_strip->menu().mpopcanceltakeoff->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(m_takeoff->state() == TakeoffState::ClimbOut, 30000);
        QVERIFY(m_link->FS98PlaneIAS() > 60);
        photograph(QStringLiteral("takeoff-climb-out.png"));
        QTRY_VERIFY_WITH_TIMEOUT(m_takeoff->state() == TakeoffState::Idle, 60000);

        QVERIFY(course.timflyme()->isActive());
        QVERIFY(m_link->FS98PlaneAltitude() > m_link->FS98GroundAltitude() + 1900);
        QVERIFY(!m_link->FS98Crashed());
        // The stand-in's starting aircraft has fixed gear, which stays down. On a
        // busy machine a read may find the simulator slow to answer, and the link
        // then gives its last written value until it answers again: wait for it.
        QTRY_COMPARE_WITH_TIMEOUT(m_link->FS98GearPosition(), qint16(1), 10000);
        QCOMPARE(m_link->FS98FlapsPosition(), qint16(0));
        QVERIFY(m_link->FS98APMaster());
        QVERIFY(m_strip->menu().mpoptakeoff->isEnabled());
        QVERIFY(!m_strip->menu().mpopcanceltakeoff->isEnabled());

        // The course timer turns the aircraft from the runway's heading onto the
        // course to the destination, north-west of the airport.
        const auto onCourse = [this] {
            const double magnetic = m_link->FS98PlaneHeading() - m_link->FS98MagDec();
            return std::abs(GeoMath::signedDifference(leadingNumber(m_screen->lblcourse()->text()),
                                                      magnetic)) < 10;
        };
        QTRY_VERIFY_WITH_TIMEOUT(onCourse(), 60000);
        QVERIFY(std::abs(GeoMath::signedDifference(90, m_link->FS98PlaneHeading())) > 60);
    }

    // The view at the destination's stored spot and ahead of the aircraft, read
    // back from the simulator.
    void towerViewsLandWhereTheArithmeticSays()
    {
        m_screen->show();
        m_strip->simulatorWindow().minimisedcheck();
        m_tower->cmdsettower_Click(picctview::Show);
        const runwayrecord destination = *m_screen->datlocations().runwayByLocationAndDesignator(
            m_screen->routelocid[Destination], QStringLiteral("01"));
        m_tower->cmdsettower(picctview::Destination)->click();
        TowerWords tower = towerWordsFromSimulator();
        QVERIFY(std::abs(tower.latitude - destination.Runwayviewlat) < 1e-5);
        QVERIFY(std::abs(tower.longitude - destination.Runwayviewlong) < 1e-5);
        QVERIFY(std::abs(tower.altitudeFeet - (*destination.elevation + 80)) < 0.01);

        // Twenty seconds ahead, where the map shows the view apart from the aircraft.
        m_tower->scrctaltitude(picctview::LeadTime)->setValue(20);
        m_link->setFS98Pause(true);
        towerview::AircraftFix fix;
        fix.ias = m_link->FS98PlaneIAS();
        fix.verticalSpeed = m_link->FS98Planevertspeed();
        fix.heading = m_link->FS98PlaneHeading();
        fix.latitude = m_link->FS98PlaneLatitude();
        fix.longitude = m_link->FS98PlaneLongitude();
        fix.altitude = m_link->FS98PlaneAltitude();
        m_tower->cmdsettower(picctview::Here)->click();
        tower = towerWordsFromSimulator();
        bool onOneSide = false;
        for (const double side : {-200.0, 200.0}) {
            const towerview::TowerSpot spot =
                towerview::ahead(fix, 20, side, 0, m_strip->longitudefeet());
            onOneSide = onOneSide || (std::abs(tower.latitude - spot.latitude) < 1e-5 &&
                                      std::abs(tower.longitude - spot.longitude) < 1e-5 &&
                                      std::abs(tower.altitudeFeet - spot.altitude) < 1);
        }
        QVERIFY(onOneSide);
        photograph(QStringLiteral("tower-view.png"), m_screen);
        m_link->setFS98Pause(false);
    }

    // Something on the runway: the roll ends in a crash, the pilot is told and
    // the menu is back to idle.
    void crashDuringTheRollEndsWithTheMessage()
    {
        restartSimulator({QStringLiteral("--block-runways")});
        placeOnRunway();
        hideMainScreen();
        m_messages.clear();
        m_strip->menu().mpoptakeoff->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), 30000);
        QCOMPARE(m_messages.first().title, Takeoff::crashTitle());
        QCOMPARE(m_messages.first().text, Takeoff::crashText());
        QCOMPARE(m_takeoff->state(), TakeoffState::Idle);
        QVERIFY(m_strip->menu().mpoptakeoff->isEnabled());
        QVERIFY(!m_strip->menu().mpopcanceltakeoff->isEnabled());
        QVERIFY(!m_link->FS98Pause());
    }

    // Denver 17L lies 180.05 degrees true, where the heading word once could
    // not be written. Placed there from a heading far off, the aircraft takes
    // off along the runway with LandMe chosen, climbs out over the plateau, then
    // flies to Colorado Springs, 6187 ft up 60 NM south, without ever coming
    // down near the ground on the way, and lands there.
    void denverToColoradoSpringsOverRisingGround()
    {
        restartSimulator({}, 16);
        chooseRunway(Departure, QStringLiteral("17L"), Denver, Colorado);
        chooseRunway(Destination, QStringLiteral("35R"), ColoradoSprings, Colorado);
        m_link->setFS98PlaneHeading(39.5);
        placeOnRunway();

        const runwayrecord runway = departureRunway();
        const double wanted = Takeoff::trueHeading(
            *runway.runwayheading, m_screen->magmodel().magneticdeclination(
                                       runway.latitude.degrees, -runway.longitude.degrees));
        QVERIFY2(wanted > 180 && wanted < 180.96, qPrintable(QString::number(wanted)));
        QVERIFY2(std::abs(GeoMath::signedDifference(m_link->FS98PlaneHeading(), wanted)) < 0.1,
                 qPrintable(QString::number(m_link->FS98PlaneHeading())));
        QVERIFY(m_link->FS98GetDistance(runway.Runwaylatreal, runway.Runwaylongreal) < 0.1);

        CourseFollowing &course = m_screen->coursefollowing();
        course.setheadingmode(HeadingMode::LandMe);
        course.scrautoalt()->setValue(300); // the default 3000 ft, below both fields
        hideMainScreen();
        m_link->setFS98IgnoreCrashes(0);
        m_strip->menu().mpoptakeoff->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_takeoff->state() == TakeoffState::ClimbOut, 30000);
        QVERIFY(!m_link->FS98Crashed());
        QVERIFY(!m_link->FS98Landme());
        QTRY_VERIFY_WITH_TIMEOUT(m_takeoff->state() == TakeoffState::Idle, 60000);
        QVERIFY(!m_link->FS98Crashed());

        // En route: sampled until the landing is handed to the simulator.
        int lowest = std::numeric_limits<int>::max();
        QString where;
        const auto enRoute = [&] {
            const qint32 height = m_link->FS98PlaneAltitude() - m_link->FS98GroundAltitude();
            if (height < lowest) {
                lowest = height;
                where = m_screen->lbldist()->text();
            }
            return course.headingmode() == HeadingMode::AutoUpdate || m_link->FS98Crashed();
        };
        QTRY_VERIFY_WITH_TIMEOUT(enRoute(), 240000);
        QVERIFY(!m_link->FS98Crashed());
        QVERIFY2(
            lowest > 900,
            qPrintable(QStringLiteral("%1 ft above the ground, %2 out").arg(lowest).arg(where)));
        QVERIFY(m_link->FS98Landme());
        QTRY_VERIFY_WITH_TIMEOUT(m_link->FS98OnTheGround() && m_link->FS98PlaneIAS() < 1, 120000);
        QVERIFY(!m_link->FS98Crashed());
        QVERIFY(leadingNumber(m_screen->lbldist()->text()) < 3);
    }

    // Departure and destination both Chicago Midway with LandMe: no landing is
    // armed on the ground nor while the takeoff climbs; once the takeoff has
    // handed over, LandMe lands the aircraft back at Midway. At 16 times, as the
    // flight from Denver, so that it runs alone as it runs after that one.
    void landMeAtTheDepartureWaitsForTheTakeoff()
    {
        restartSimulator({}, 16);
        const QString illinois = QStringLiteral("United States - Illinois");
        const QString midway = QStringLiteral("[Chicago] Chicago Midway International Airport");
        chooseRunway(Departure, QStringLiteral("13C"), midway, illinois);
        chooseRunway(Destination, QStringLiteral("13C"), midway, illinois);
        placeOnRunway();
        CourseFollowing &course = m_screen->coursefollowing();
        course.setheadingmode(HeadingMode::LandMe);
        hideMainScreen();
        m_link->setFS98IgnoreCrashes(0);
        // LandMe updates run on the ground before the takeoff starts.
        QTest::qWait(2500);
        QCOMPARE(course.headingmode(), HeadingMode::LandMe);
        QVERIFY(!m_link->FS98Landme());

        m_strip->menu().mpoptakeoff->trigger();
        bool armedEarly = false;
        const auto climbedOut = [&] {
            armedEarly = armedEarly || m_link->FS98Landme();
            return m_takeoff->state() == TakeoffState::Idle;
        };
        QTRY_VERIFY_WITH_TIMEOUT(climbedOut(), 90000);
        QVERIFY(!armedEarly);
        QVERIFY(!m_link->FS98Crashed());
        QVERIFY(m_link->FS98PlaneAltitude() > m_link->FS98GroundAltitude() + 1800);

        QTRY_COMPARE_WITH_TIMEOUT(course.headingmode(), HeadingMode::AutoUpdate, 20000);
        QVERIFY(m_link->FS98Landme());
        QTRY_VERIFY_WITH_TIMEOUT(m_link->FS98OnTheGround() && m_link->FS98PlaneIAS() < 1, 120000);
        QVERIFY(!m_link->FS98Crashed());
        QCOMPARE(m_takeoff->state(), TakeoffState::Idle);
        QVERIFY(!m_strip->menu().mpopcanceltakeoff->isEnabled());
    }

private:
    void startSimulator(const QStringList &extra, int timeAcceleration = 8)
    {
        QVERIFY(m_simulator.start(m_folder, 3000, timeAcceleration, extra));
    }

    void restartSimulator(const QStringList &extra, int timeAcceleration = 8)
    {
        m_link->FS98Disconnect();
        m_simulator.stop();
        startSimulator(extra, timeAcceleration);
        connectLink();
    }

    void connectLink()
    {
        // The simulator may still be starting.
        QTRY_VERIFY_WITH_TIMEOUT((m_link->FS98Connect(), m_link->FS98Talking()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_strip->simulatorWindow().minimisedcheck(), 10000);
    }

    void chooseRunway(RouteEnd end, const QString &runway, const QString &place,
                      const QString &inArea = Area)
    {
        const RoutePanel &p = m_screen->panel(end);
        const int area = findExact(p.cboareas, inArea);
        QVERIFY(area >= 0);
        m_screen->selectEntry(p.cboareas, area);
        const int at = findExact(p.cbolocations, place);
        QVERIFY2(at >= 0, qPrintable(place));
        m_screen->selectEntry(p.cbolocations, at);
        const int row = findExact(p.cborunways, runway);
        QVERIFY(row >= 0);
        m_screen->selectEntry(p.cborunways, row);
    }

    runwayrecord departureRunway()
    {
        return *m_screen->datlocations().runwayByLocationAndDesignator(
            m_screen->routelocid[Departure], m_screen->panel(Departure).cborunways->currentText());
    }

    void placeOnRunway()
    {
        m_screen->show();
        QTest::mouseClick(m_screen->panel(Departure).header, Qt::LeftButton);
        QVERIFY(m_link->FS98OnTheGround());
    }

    void hideMainScreen()
    {
        QPushButton *hide = m_screen->findChild<QPushButton *>(QStringLiteral("cmdhide"));
        QTest::mouseClick(hide, Qt::LeftButton);
        QVERIFY(!m_link->FS98Pause());
    }

    StandInSimulator m_simulator;
    QString m_folder;
    std::unique_ptr<ProgramHub> m_strip;
    fommain *m_screen = nullptr;
    SimbridgeControl *m_link = nullptr;
    Takeoff *m_takeoff = nullptr;
    picctview *m_tower = nullptr;
    QList<ShownMessage> m_messages;
};

QTEST_MAIN(TestTakeoffEndToEnd)
#include "test_takeoff_endtoend.moc"
