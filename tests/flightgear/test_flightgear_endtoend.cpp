// SPDX-License-Identifier: GPL-3.0-or-later
// Navoria flying a real FlightGear through the FlightGear bridge: the link read
// through the bridge and how fresh its mirror is, the aircraft's position taken
// as the departure, the aircraft turned in the air by the autopilot heading, and
// from there stopped and placed on a Honolulu runway by DEPARTURE, and Navoria's
// automatic takeoff measured against FlightGear's own runway (from its airport
// data): alone, or ten of them from three airports in a row; with
// FlightGear ended the link not working, and working again when it returns; with
// FlightGear stopped (SIGSTOP) the same after a bounded age; and a flight under
// Navoria's "Fly me to the destination" going on after FlightGear was killed and
// started again through the run script's offer, and after it hung. Run by
// test_flightgear_e2e.sh, which starts FlightGear and the bridge first and names them in the
// environment (NAVORIA_FG_PROPS_PORT: FlightGear's property interface, used here
// only to check what FlightGear itself says and to put the aircraft into the air).
// Lines starting "figure:" are the measured figures.

#include "automation/CourseFollowing.h"
#include "automation/HeadingMode.h"
#include "automation/Takeoff.h"
#include "FgAirports.h"
#include "GeoMath.h"
#include "kit/Controls.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "nav/Coordinates.h"
#include "nav/NumberFormat.h"
#include "NavoriaWithShell.h"
#include "Scenery.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "strip/StripMenu.h"
#include "VanelinkLibrary.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <optional>
#include <vector>

namespace {

const QString Area = QStringLiteral("United States - Hawaii");
const QString Honolulu = QStringLiteral("[Honolulu] Daniel K Inouye International Airport");
const QString Molokai = QStringLiteral("[Kaunakakai] Molokai Airport");
const QString Kahului = QStringLiteral("[Kahului] Kahului Airport");
// West-north-west of Honolulu, so that its course lies far off any heading flown
// out of Honolulu's east-west runways.
const QString Lihue = QStringLiteral("[Lihue] Lihue Airport");
// Away from where FlightGear starts the aircraft (08L), across the field.
const QString PlacementRunway = QStringLiteral("04R");
// The c172p rotates at 55 kt indicated; a lift-off outside these is not a normal one.
constexpr double SlowestLiftOffKnots = 45;
constexpr double FastestLiftOffKnots = 70;
// The takeoff roll's goal: never farther than this from FlightGear's centre line.
constexpr double WidestOffsetMetres = 10;
// Off the ground this long, the aircraft flies.
constexpr qint64 AirborneForMs = 3000;

// Median and 90th percentile of a set of figures, sorted in place.
std::pair<double, double> medianAndP90(std::vector<double> &values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 9 / 10]};
}

// FlightGear's own property interface, in its data mode: sets answer nothing, a
// get answers one line.
class FlightGearProperties
{
public:
    bool open(quint16 port)
    {
        // A FlightGear started again is a new peer.
        m_socket.abort();
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!m_socket.waitForConnected(5000))
            return false;
        m_socket.write("data\r\n");
        return m_socket.waitForBytesWritten(5000);
    }

    void set(const QString &path, const QString &value)
    {
        m_socket.write(QStringLiteral("set %1 %2\r\n").arg(path, value).toLatin1());
    }

    // One of FlightGear's own commands.
    void run(const QString &command)
    {
        m_socket.write(QStringLiteral("run %1\r\n").arg(command).toLatin1());
    }

    QString get(const QString &path)
    {
        m_socket.write(QStringLiteral("get %1\r\n").arg(path).toLatin1());
        QElapsedTimer clock;
        clock.start();
        while (!m_socket.canReadLine() && clock.elapsed() < 5000)
            m_socket.waitForReadyRead(200);
        return QString::fromLatin1(m_socket.readLine()).trimmed();
    }

    double number(const QString &path) { return get(path).toDouble(); }

    // Several gets sent at once, answered within one of FlightGear's frames. A
    // mark set after them and read back tells their answers from any late ones of
    // an earlier call that ran out of time.
    QStringList getAll(const QStringList &paths)
    {
        const QString mark = QString::number(++m_marks);
        QByteArray request;
        for (const QString &path : paths)
            request += QStringLiteral("get %1\r\n").arg(path).toLatin1();
        request += QStringLiteral("set %1 %2\r\nget %1\r\n").arg(MarkPath, mark).toLatin1();
        m_socket.write(request);
        QStringList lines;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (!m_socket.canReadLine()) {
                m_socket.waitForReadyRead(200);
                continue;
            }
            const QString line = QString::fromLatin1(m_socket.readLine()).trimmed();
            if (line == mark && lines.size() >= paths.size())
                return lines.mid(lines.size() - paths.size());
            lines << line;
        }
        return {};
    }

private:
    static inline const QString MarkPath = QStringLiteral("/sim/navoria-test/mark");
    QTcpSocket m_socket;
    quint64 m_marks = 0;
};

} // namespace

class TestFlightGearEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const quint16 port = quint16(qEnvironmentVariableIntValue("NAVORIA_FG_PROPS_PORT"));
        QVERIFY2(port != 0, "NAVORIA_FG_PROPS_PORT names FlightGear's property port");
        // The script ends FlightGear before it runs the test of its absence.
        m_flightgearThere = m_flightgear.open(port);

        moddllcomms::installBinding(
            std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
        setMessageAnswerer([](const ShownMessage &message) {
            qWarning() << "message:" << message.title << message.text;
            return boxanswer::Ok;
        });
        QString error;
        m_strip = loadNavoriaWithShell(&error);
        QVERIFY2(m_strip, qPrintable(error));
        m_screen = m_strip->mainScreen();
        m_link = m_screen->simbridge();
    }

    void cleanupTestCase()
    {
        setMessageAnswerer(nullptr);
        if (m_link)
            m_link->FS98Disconnect();
        m_strip.reset();
    }

    // A read through the link is served from the bridge's mirror, never waits
    // for FlightGear, and gives what FlightGear itself says.
    void linkReadsComeFromTheMirror()
    {
        connectLink();
        std::vector<double> micros;
        QElapsedTimer clock;
        for (int i = 0; i < 2000; ++i) {
            clock.start();
            const double latitude = m_link->FS98PlaneLatitude();
            micros.push_back(clock.nsecsElapsed() / 1000.0);
            QVERIFY(latitude != 0);
        }
        const auto [median, p90] = medianAndP90(micros);
        qInfo("figure: link read through the bridge: median %.1f us, p90 %.1f us (2000 reads)",
              median, p90);

        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        const double longitude = m_flightgear.number(QStringLiteral("/position/longitude-deg"));
        QVERIFY(std::abs(m_link->FS98PlaneLatitude() - latitude) < 1e-4);
        QVERIFY(std::abs(m_link->FS98PlaneLongitude() - longitude) < 1e-4);
        const double heading = m_flightgear.number(QStringLiteral("/orientation/heading-deg"));
        QVERIFY2(std::abs(GeoMath::signedDifference(m_link->FS98PlaneHeading(), heading)) < 1,
                 qPrintable(QString::number(m_link->FS98PlaneHeading())));
        QVERIFY(m_link->FS98OnTheGround());
    }

    void positionReadsIntoTheDeparture()
    {
        QTest::mouseClick(m_screen->cmdgetposition(), Qt::LeftButton);
        const RoutePanel &departure = m_screen->panel(Departure);
        const MinuteCoordinate latitude = MinuteCoordinate::fromSignedDegrees(
            m_link->FS98PlaneLatitude(), hemisphere::North, hemisphere::South);
        const MinuteCoordinate longitude = MinuteCoordinate::fromSignedDegrees(
            m_link->FS98PlaneLongitude(), hemisphere::East, hemisphere::West);
        QCOMPARE(departure.lblnorthsouth->text(), latitude.letter);
        QCOMPARE(departure.lblnorthsouthd->text(), QString::number(latitude.degrees));
        QCOMPARE(departure.lblnorthsouthm->text().toInt(), latitude.minutes);
        QCOMPARE(departure.lblwesteast->text(), longitude.letter);
        QCOMPARE(departure.lblwesteastd->text(), QString::number(longitude.degrees));
        QCOMPARE(departure.lblwesteastm->text().toInt(), longitude.minutes);
        // Honolulu's runways lie about 13 ft above the sea.
        QVERIFY2(std::abs(departure.lblrunwayelev->text().toInt() - 20) < 30,
                 qPrintable(departure.lblrunwayelev->text()));
    }

    // In the air the autopilot heading turns the aircraft a quarter round.
    void autopilotHeadingTurnsTheAircraft()
    {
        m_link->setFS98Pause(false);
        putIntoTheAir();

        // How fresh the mirror is: the interval between changes of the position,
        // which changes with every packet in flight.
        std::vector<double> intervals;
        QElapsedTimer clock;
        clock.start();
        const auto position = [this] {
            return std::pair{m_link->FS98PlaneLatitude(), m_link->FS98PlaneLongitude()};
        };
        auto last = position();
        qint64 changedAt = clock.nsecsElapsed();
        while (clock.elapsed() < 3000) {
            const auto now = position();
            if (now != last) {
                intervals.push_back((clock.nsecsElapsed() - changedAt) / 1e6);
                changedAt = clock.nsecsElapsed();
                last = now;
            }
        }
        QVERIFY(intervals.size() > 20);
        const double longest = *std::max_element(intervals.begin(), intervals.end());
        const auto [median, p90] = medianAndP90(intervals);
        qInfo("figure: mirror refreshed every %.1f ms (median), p90 %.1f ms, longest %.1f ms: a "
              "read is at most that old",
              median, p90, longest);

        const double start = m_link->FS98PlaneHeading();
        const double variation = m_link->FS98MagDec();
        const float wanted = float(std::fmod(start - variation + 90.0 + 360.0, 360.0));
        const double altitude = m_flightgear.number(QStringLiteral("/position/altitude-ft"));
        m_link->setFS98APAltitude(altitude);
        m_link->setFS98APAltitudeHold(true);
        m_link->setFS98APHeading(wanted);
        m_link->setFS98APHeadingHold(true);
        m_link->setFS98APMaster(true);
        QTRY_VERIFY2_WITH_TIMEOUT(GeoMath::signedDifference(m_link->FS98PlaneHeading(), start) > 45,
                                  qPrintable(autopilotState()), 40000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            std::abs(GeoMath::signedDifference(wanted, m_link->FS98PlaneHeading() - variation)) < 5,
            qPrintable(autopilotState()), 60000);
        qInfo("figure: autopilot turn from %.1f to %.1f true, now %.1f; altitude %.0f ft, was %.0f",
              start, wanted + variation, double(m_link->FS98PlaneHeading()),
              m_flightgear.number(QStringLiteral("/position/altitude-ft")), altitude);
        QVERIFY(std::abs(m_flightgear.number(QStringLiteral("/position/altitude-ft")) - altitude) <
                300);
        QCOMPARE(m_flightgear.get(QStringLiteral("/sim/crashed")), QStringLiteral("false"));
        m_link->setFS98APMaster(false);
    }

    // Climbs at the rate asked for, as far as the c172p can climb there (its
    // own altitude mode would cap it near 400 ft/min), and holds the altitude.
    void climbIsFlownAndTheAltitudeHeld()
    {
        const double start = m_flightgear.number(QStringLiteral("/position/altitude-ft"));
        const double target = start + 600;
        m_link->setFS98APVerticalSpeed(700);
        m_link->setFS98APAltitude(target);
        m_link->setFS98APAltitudeHold(true);
        m_link->setFS98APMaster(true);
        QTest::qWait(5000);
        std::vector<double> climbs;
        for (int i = 0; i < 20; ++i) {
            climbs.push_back(60 *
                             m_flightgear.number(QStringLiteral("/velocities/vertical-speed-fps")));
            QTest::qWait(500);
        }
        const auto [climb, p90] = medianAndP90(climbs);
        QTRY_VERIFY2_WITH_TIMEOUT(
            std::abs(m_flightgear.number(QStringLiteral("/position/altitude-ft")) - target) < 50,
            qPrintable(autopilotState()), 120000);
        double worst = 0;
        for (int i = 0; i < 20; ++i) {
            worst = std::max(
                worst,
                std::abs(m_flightgear.number(QStringLiteral("/position/altitude-ft")) - target));
            QTest::qWait(1000);
        }
        qInfo("figure: climb asked 700 ft/min, flown %.0f ft/min (median of 10 s) at %.0f kt; "
              "%.0f ft held within %.0f ft for 20 s",
              climb, m_flightgear.number(QStringLiteral("/velocities/airspeed-kt")), target, worst);
        QVERIFY2(climb > 450, qPrintable(autopilotState()));
        QVERIFY(worst < 60);
    }

    // Navoria's pause is FlightGear's own: in flight the aircraft and the clock stop.
    void pauseStopsTheAircraftInFlight()
    {
        QVERIFY(!m_link->FS98OnTheGround());
        m_link->setFS98Pause(true);
        QTest::qWait(500);
        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        const double longitude = m_flightgear.number(QStringLiteral("/position/longitude-deg"));
        const QString clock = m_flightgear.get(QStringLiteral("/sim/time/elapsed-sec"));
        QTest::qWait(5000);
        const double moved = GeoMath::distanceNm(
            latitude, longitude, m_flightgear.number(QStringLiteral("/position/latitude-deg")),
            m_flightgear.number(QStringLiteral("/position/longitude-deg")));
        qInfo("figure: paused in flight for 5 s: moved %.4f NM, clock %s then %s", moved,
              qPrintable(clock),
              qPrintable(m_flightgear.get(QStringLiteral("/sim/time/elapsed-sec"))));
        QVERIFY(moved < 0.001);
        QCOMPARE(m_flightgear.get(QStringLiteral("/sim/time/elapsed-sec")), clock);
        m_link->setFS98Pause(false);
        QTRY_VERIFY(m_flightgear.get(QStringLiteral("/sim/freeze/clock")) ==
                    QLatin1String("false"));
    }

    // With the master off Navoria sets the heading bug only: the pilot's controls
    // and the KAP140 mode the pilot engages stay, and the link reads that master.
    void masterOffLeavesThePilotAlone()
    {
        m_link->setFS98APMaster(false);
        QTRY_VERIFY(!m_link->FS98APMaster());
        m_flightgear.set(QStringLiteral("/controls/flight/elevator"), QStringLiteral("-0.3"));
        m_flightgear.set(QStringLiteral("/controls/flight/aileron"), QStringLiteral("0.2"));
        for (int i = 0; i < 8; ++i) {
            m_link->setFS98APHeading(float(100 + i));
            m_link->setFS98APHeadingHold(true);
            QTest::qWait(250);
        }
        QCOMPARE(m_flightgear.number(QStringLiteral("/controls/flight/elevator")), -0.3);
        QCOMPARE(m_flightgear.number(QStringLiteral("/controls/flight/aileron")), 0.2);
        QVERIFY(
            std::abs(m_flightgear.number(QStringLiteral("/autopilot/settings/heading-bug-deg")) -
                     107) < 20);
        m_flightgear.set(QStringLiteral("/autopilot/KAP140/locks/roll-axis"),
                         QStringLiteral("true"));
        m_flightgear.set(QStringLiteral("/autopilot/KAP140/locks/roll-mode"), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(m_link->FS98APMaster(), 3000);
        m_link->setFS98APHeading(90);
        QTest::qWait(1500);
        QCOMPARE(m_flightgear.get(QStringLiteral("/autopilot/KAP140/locks/roll-axis")),
                 QStringLiteral("true"));
        m_flightgear.set(QStringLiteral("/autopilot/KAP140/locks/roll-axis"),
                         QStringLiteral("false"));
        m_flightgear.set(QStringLiteral("/autopilot/KAP140/locks/roll-mode"), QStringLiteral("0"));
    }

    // From the air, DEPARTURE stops the aircraft through the simulator's speed
    // dialog and puts it on the chosen runway, heading down it, as FlightGear
    // itself reports, and it stays so, standing.
    void departureFromTheAirPlacesTheAircraftOnTheRunway()
    {
        QVERIFY(!m_link->FS98OnTheGround());
        QVERIFY(m_link->FS98PlaneIAS() > 5);
        std::optional<runwayrecord> runway;
        placeOnRunway(Honolulu, PlacementRunway, runway);
        if (QTest::currentTestFailed())
            return;
        const double variation = m_screen->magmodel().magneticdeclination(
            runway->latitude.degrees, -runway->longitude.degrees);
        const double wanted = Takeoff::trueHeading(*runway->runwayheading, variation);
        // Standing paused as a pilot would leave it before the takeoff.
        QTest::qWait(10000);
        const double heading = m_flightgear.number(QStringLiteral("/orientation/heading-deg"));
        qInfo("figure: runway %s: wanted true heading %.2f, FlightGear's %.2f, the link's %.2f",
              qPrintable(PlacementRunway), wanted, heading, double(m_link->FS98PlaneHeading()));
        QVERIFY2(std::abs(GeoMath::signedDifference(heading, wanted)) < 2,
                 qPrintable(QString::number(heading)));
        QVERIFY(std::abs(GeoMath::signedDifference(m_link->FS98PlaneHeading(), wanted)) < 2);
        QVERIFY(m_link->FS98GetDistance(runway->Runwaylatreal, runway->Runwaylongreal) < 0.1);
        QCOMPARE(m_flightgear.get(QStringLiteral("/gear/gear/wow")), QStringLiteral("true"));
        QVERIFY(std::abs(m_flightgear.number(QStringLiteral("/orientation/roll-deg"))) < 5);
        QCOMPARE(m_flightgear.get(QStringLiteral("/sim/crashed")), QStringLiteral("false"));
        QVERIFY(m_link->FS98OnTheGround());
        QVERIFY(m_link->FS98Pause());
        QVERIFY2(m_link->FS98PlaneIAS() < 1, qPrintable(takeoffState()));
        QVERIFY(m_flightgear.number(QStringLiteral("/velocities/groundspeed-kt")) < 1);
    }

    // From the runway the automatic takeoff rolls the aircraft on FlightGear's
    // centre line and lifts it off.
    void takeoffLiftsOff()
    {
        const std::optional<runwayrecord> ours =
            m_screen->datlocations().runwayByLocationAndDesignator(m_screen->routelocid[Departure],
                                                                   PlacementRunway);
        QVERIFY(ours);
        const std::optional<SceneryRunway> runway = flightGearRunway(*ours);
        QVERIFY2(runway, "FlightGear has no such runway");
        TakeoffFigures flown;
        takeOff(*runway, flown);
        m_strip->menu().mpopcanceltakeoff->trigger();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(flown.widestMetres < WidestOffsetMetres);
        QVERIFY(flown.normalLiftOff());
    }

    // Takeoffs from runway ends at three airports, one after the other as a pilot
    // would fly them: DEPARTURE places the aircraft on the runway (from the air
    // after the first), Navoria's automatic takeoff rolls it down FlightGear's own
    // centre line and lifts it off. Flown only when NAVORIA_FG_TAKEOFFS is set
    // (test_flightgear_e2e.sh --takeoffs); allTakeoffsKeepTheCentreLine then checks
    // the goal over those flown.
    void takeoffsKeepTheCentreLine_data()
    {
        QTest::addColumn<QString>("airport");
        QTest::addColumn<QString>("runway");
        for (const char *runway : {"04R", "08L", "26L", "22L", "08R"})
            QTest::addRow("PHNL %s", runway) << Honolulu << QString::fromLatin1(runway);
        for (const char *runway : {"05", "23", "17"})
            QTest::addRow("PHMK %s", runway) << Molokai << QString::fromLatin1(runway);
        for (const char *runway : {"02", "20"})
            QTest::addRow("PHOG %s", runway) << Kahului << QString::fromLatin1(runway);
    }

    void takeoffsKeepTheCentreLine()
    {
        if (!qEnvironmentVariableIsSet("NAVORIA_FG_TAKEOFFS"))
            QSKIP("the takeoffs are flown with test_flightgear_e2e.sh --takeoffs");
        QFETCH(QString, airport);
        QFETCH(QString, runway);
        connectLink();
        ++m_takeoffs;
        std::optional<runwayrecord> ours;
        placeOnRunway(airport, runway, ours);
        if (QTest::currentTestFailed())
            return;
        const std::optional<SceneryRunway> theirs = flightGearRunway(*ours);
        QVERIFY2(theirs, "FlightGear has no such runway");
        TakeoffFigures flown;
        takeOff(*theirs, flown);
        m_strip->menu().mpopcanceltakeoff->trigger();
        if (QTest::currentTestFailed())
            return;
        const bool met = flown.widestMetres < WidestOffsetMetres && flown.normalLiftOff();
        qInfo("figure: takeoff %s: placed %.1f m from FlightGear's centre line, at most %.1f m "
              "from it before lift-off, lift-off at %.0f kt indicated %.0f s after the start, "
              "%.0f m down the runway: %s",
              QTest::currentDataTag(), flown.placedMetres, flown.widestMetres, flown.liftOffKnots,
              flown.seconds, flown.rollMetres, met ? "met the goal" : "missed the goal");
        m_widest = std::max(m_widest, flown.widestMetres);
        if (met)
            ++m_takeoffsMet;
    }

    void allTakeoffsKeepTheCentreLine()
    {
        if (m_takeoffs == 0)
            QSKIP("no takeoff was flown");
        qInfo("figure: %d of %d takeoffs kept within %.0f m of FlightGear's centre line until "
              "lift-off and lifted off at %.0f to %.0f kt; the farthest was %.1f m",
              m_takeoffsMet, m_takeoffs, WidestOffsetMetres, SlowestLiftOffKnots,
              FastestLiftOffKnots, m_widest);
        QCOMPARE(m_takeoffsMet, m_takeoffs);
    }

    // Approaches from around two airports: the landing switch, pulsed as Navoria's
    // course following pulses it near the destination, lands the c172p on the runway
    // ahead. Flown only when NAVORIA_FG_APPROACHES is set (test_flightgear_e2e.sh
    // --approaches, each in a FlightGear of its own), as each takes a few minutes;
    // the script checks the goal over those flown.
    void approachesLand_data()
    {
        QTest::addColumn<double>("latitude");  // of the runway threshold the place is
        QTest::addColumn<double>("longitude"); // given from
        QTest::addColumn<double>("bearing");   // from it, degrees true
        QTest::addColumn<double>("distance");  // NM
        QTest::addColumn<double>("altitude");  // feet
        QTest::addColumn<double>("heading");
        // Honolulu (13 ft): 08L, 08R, 04R, 22L, 26L.
        const double lat08L = 21.325247, lon08L = -157.943233;
        QTest::newRow("PHNL from the west") << lat08L << lon08L << 270.0 << 5.0 << 1800.0 << 90.0;
        QTest::newRow("PHNL from the south-west")
            << lat08L << lon08L << 220.0 << 5.0 << 1800.0 << 50.0;
        QTest::newRow("PHNL from the north-west")
            << lat08L << lon08L << 320.0 << 4.0 << 1500.0 << 130.0;
        QTest::newRow("PHNL from the east")
            << 21.325244 << -157.907094 << 90.0 << 5.0 << 1800.0 << 270.0;
        QTest::newRow("PHNL from the north-east")
            << 21.329847 << -157.907006 << 40.0 << 5.0 << 1800.0 << 220.0;
        // Molokai (454 ft): 05, 17, 35.
        const double lat05 = 21.14961634, lon05 = -157.10111033;
        QTest::newRow("PHMK from the south-west")
            << lat05 << lon05 << 240.0 << 5.0 << 2200.0 << 60.0;
        QTest::newRow("PHMK from the west") << lat05 << lon05 << 270.0 << 5.0 << 2200.0 << 95.0;
        QTest::newRow("PHMK from the south")
            << 21.148881 << -157.09762367 << 180.0 << 4.5 << 2000.0 << 0.0;
        QTest::newRow("PHMK from the south-east")
            << 21.148881 << -157.09762367 << 140.0 << 4.5 << 2000.0 << 320.0;
        QTest::newRow("PHMK from the north")
            << 21.1574573 << -157.09763968 << 0.0 << 4.5 << 2500.0 << 180.0;
    }

    void approachesLand()
    {
        if (!qEnvironmentVariableIsSet("NAVORIA_FG_APPROACHES"))
            QSKIP("the approaches are flown with test_flightgear_e2e.sh --approaches");
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, bearing);
        QFETCH(double, distance);
        QFETCH(double, altitude);
        QFETCH(double, heading);
        connectLink();
        if (QTest::currentTestFailed())
            return;
        m_link->setFS98Pause(false);
        m_link->setFS98Landme(false);
        const GeoMath::Point start =
            GeoMath::pointAt(latitude, longitude, GeoMath::Offset::onBearing(bearing, distance));
        putIntoTheAir(start.latitude, start.longitude, altitude, heading, 0.6);
        if (QTest::currentTestFailed())
            return;
        for (const bool on : {true, false, true}) {
            m_link->setFS98Landme(on);
            QTest::qWait(100);
        }
        // A miss is a figure: test_flightgear_e2e.sh counts the landings.
        landingMeetsTheGoal(QTest::currentDataTag());
    }

    // Navoria's own "Fly me to the destination and put me down", as a pilot uses
    // it: Honolulu chosen as the destination, the autopilot on and the option
    // picked some miles out; Navoria flies there and, within 3 NM, sets the landing
    // switch, and the c172p lands on the runway ahead and stops.
    void landMeLandsAtTheDestination()
    {
        if (!qEnvironmentVariableIsSet("NAVORIA_FG_APPROACHES"))
            QSKIP("the landing is flown with test_flightgear_e2e.sh --approaches");
        connectLink();
        if (QTest::currentTestFailed())
            return;
        m_link->setFS98Pause(false);
        m_link->setFS98Landme(false);
        // 6 NM west of Honolulu at 1000 ft, the lowest Navoria flies near it.
        putIntoTheAir(21.318, -158.03, 1000, 90, 0.6);
        if (QTest::currentTestFailed())
            return;
        const RoutePanel &to = m_screen->panel(Destination);
        m_screen->selectEntry(to.cboareas, findExact(to.cboareas, Area));
        m_screen->selectEntry(to.cbolocations, findExact(to.cbolocations, Honolulu));
        QCOMPARE(to.cbolocations->currentText(), Honolulu);
        CourseFollowing &following = m_screen->coursefollowing();
        following.scrautoalt()->setValue(10); // hundreds of feet
        m_link->setFS98APMaster(true);
        QTest::mouseClick(m_screen->findChild<QRadioButton *>(QStringLiteral("optlandme")),
                          Qt::LeftButton);
        QCOMPARE(following.headingmode(), HeadingMode::LandMe);
        // The pilot hides the main screen: the updates run from now on.
        QTest::mouseClick(m_screen->findChild<QPushButton *>(QStringLiteral("cmdhide")),
                          Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY2_WITH_TIMEOUT(following.headingmode() == HeadingMode::AutoUpdate,
                                  qPrintable(autopilotState()), 600000);
        qInfo("figure: Land me set the landing switch %.0f s after it was picked, %s from "
              "Honolulu",
              clock.elapsed() / 1000.0, qPrintable(m_screen->lbldist()->text()));
        QVERIFY(m_link->FS98Landme());
        QVERIFY(landingMeetsTheGoal("Land me at Honolulu"));
        QCOMPARE(following.headingmode(), HeadingMode::AutoUpdate);
    }

    // With FlightGear ended the bridge stops serving: the link answers that the
    // simulator is not working, and a connect leaves it so.
    void linkSaysNotWorkingWithoutFlightGear()
    {
        if (m_flightgearThere)
            QSKIP("FlightGear is running: test_flightgear_e2e.sh ends it before this test");
        QTRY_VERIFY_WITH_TIMEOUT(moddllcomms::fsworking() != moddllcomms::SimulatorWorking, 10000);
        m_link->FS98Connect();
        QVERIFY(moddllcomms::link().LinkStatus != moddllcomms::SimulatorWorking);
    }

    // FlightGear started again: the bridge serves again, and what it serves is
    // FlightGear's aircraft, not the placeholder FlightGear sends while it loads.
    void linkWorksAgainWhenFlightGearReturns()
    {
        QElapsedTimer clock;
        clock.start();
        connectLink();
        qInfo("figure: link working again %.1f s after FlightGear was ready again",
              clock.elapsed() / 1000.0);
        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        const double longitude = m_flightgear.number(QStringLiteral("/position/longitude-deg"));
        QVERIFY(std::abs(m_link->FS98PlaneLatitude() - latitude) < 1e-4);
        QVERIFY(std::abs(m_link->FS98PlaneLongitude() - longitude) < 1e-4);
        QVERIFY(m_link->FS98OnTheGround());
    }

    // A FlightGear that is stopped (as by a hang) keeps its connections open but
    // sends nothing: the link says the simulator is not working after a bounded
    // age though Navoria goes on writing, and works again once FlightGear goes on.
    // The writes left unconfirmed are in the bridge's log, which the script reads.
    void stoppedFlightGearIsGoneAfterABoundedAge()
    {
        const pid_t flightgear = pid_t(qEnvironmentVariableIntValue("NAVORIA_FG_PID"));
        QVERIFY2(flightgear > 0, "NAVORIA_FG_PID names FlightGear's process");
        connectLink();
        QElapsedTimer clock;
        QCOMPARE(::kill(flightgear, SIGSTOP), 0);
        clock.start();
        qInfo("FlightGear stopped at %s",
              qPrintable(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"))));
        auto goOn = qScopeGuard([flightgear] { ::kill(flightgear, SIGCONT); });
        // Navoria's course following writes the heading bug at its tick; faster here.
        qint64 notWorkingAfter = -1;
        int written = 0;
        while (clock.elapsed() < StoppedForMs) {
            m_link->setFS98APHeading(float(++written % 360));
            if (notWorkingAfter < 0 && moddllcomms::fsworking() != moddllcomms::SimulatorWorking)
                notWorkingAfter = clock.elapsed();
            QTest::qWait(50);
        }
        QVERIFY2(notWorkingAfter >= 0, "the link still works with FlightGear stopped");
        QVERIFY(notWorkingAfter < 10000);
        QVERIFY(moddllcomms::fsworking() != moddllcomms::SimulatorWorking);
        qInfo("figure: FlightGear stopped: the link said not working after %.1f s (%d heading "
              "writes made over %d s)",
              notWorkingAfter / 1000.0, written, StoppedForMs / 1000);
        goOn.dismiss();
        QCOMPARE(::kill(flightgear, SIGCONT), 0);
        clock.restart();
        // Connected anew in this same program, it reads FlightGear's own position
        // again (a fresh program is checked by linkWorksAgainWhenFlightGearReturns,
        // which the script runs next).
        m_link->FS98Disconnect();
        QTRY_VERIFY_WITH_TIMEOUT((m_link->FS98Connect(), m_link->FS98Talking()), 30000);
        qInfo("figure: link working again %.1f s after FlightGear went on",
              clock.elapsed() / 1000.0);
        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(m_link->FS98PlaneLatitude() - latitude) < 1e-3,
                                  qPrintable(QString::number(m_link->FS98PlaneLatitude())), 10000);
        qInfo("figure: the same program read FlightGear's latitude %.5f again %.1f s after "
              "FlightGear went on",
              m_link->FS98PlaneLatitude(), clock.elapsed() / 1000.0);
    }

    // In the air under "Fly me to the destination", FlightGear is killed: Navoria
    // sees the simulator gone and goes back to "Let me update the course". The
    // run script's offer starts FlightGear again (at Honolulu, on the ground, its
    // engine started); once Navoria sees it back, the pilot places the aircraft on a
    // runway with DEPARTURE, picks Fly me again and takes off, and after the
    // climb-out Navoria turns the aircraft onto the course.
    // Flown with test_flightgear_e2e.sh --comeback, which keeps Navoria running.
    void flyMeGoesOnAfterFlightGearEndsAndReturns()
    {
        if (m_stateFolder.isEmpty())
            QSKIP("flown with test_flightgear_e2e.sh --comeback");
        connectLink();
        if (QTest::currentTestFailed())
            return;
        chooseDestination(Lihue);
        m_link->setFS98Pause(false);
        putIntoTheAir(21.30, -157.60, 3000, 90, 0.9);
        if (QTest::currentTestFailed())
            return;
        m_link->setFS98APMaster(true);
        pickFlyMe();
        turnsOntoTheCourse("before FlightGear ended", 180000);
        if (QTest::currentTestFailed())
            return;

        CourseFollowing &following = m_screen->coursefollowing();
        const pid_t flightgear = flightGearProcess();
        QVERIFY2(flightgear > 0, "the script names FlightGear's process in fgfs.pid");
        QElapsedTimer clock;
        QCOMPARE(::kill(flightgear, SIGKILL), 0);
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(following.headingmode() == HeadingMode::Manual, 30000);
        QVERIFY(m_screen->findChild<QRadioButton *>(QStringLiteral("optmanually"))->isChecked());
        qInfo("figure: FlightGear killed: Navoria went back to \"Let me update the course\" "
              "after %.1f s",
              clock.elapsed() / 1000.0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stateFile("fg-ended")), 30000);
        takeTheOffer();
        clock.restart();
        QTRY_VERIFY_WITH_TIMEOUT(!following.simulatorgone(), 600000);
        qInfo("figure: Navoria saw FlightGear back %.0f s after it was started again",
              clock.elapsed() / 1000.0);
        QVERIFY(m_flightgear.open(quint16(qEnvironmentVariableIntValue("NAVORIA_FG_PROPS_PORT"))));
        // The same link, never connected anew, reads the new FlightGear's aircraft.
        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(m_link->FS98PlaneLatitude() - latitude) < 1e-3,
                                  qPrintable(QString::number(m_link->FS98PlaneLatitude())), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_link->FS98OnTheGround() && m_link->FS98PlaneIAS() < 1,
                                  qPrintable(takeoffState()), 30000);

        // As the pilot starts a takeoff: DEPARTURE onto a runway, then the takeoff.
        std::optional<runwayrecord> ours;
        placeOnRunway(Honolulu, PlacementRunway, ours);
        if (QTest::currentTestFailed())
            return;
        const std::optional<SceneryRunway> runway = flightGearRunway(*ours);
        QVERIFY2(runway, "FlightGear has no such runway");
        pickFlyMe();
        TakeoffFigures flown;
        takeOff(*runway, flown);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(!m_link->FS98OnTheGround() &&
                                      m_link->FS98PlaneAltitude() >
                                          m_link->FS98GroundAltitude() + Takeoff::ClimbOutFeet,
                                  qPrintable(takeoffState()), 600000);
        turnsOntoTheCourse("after FlightGear was started again", 240000);
        QCOMPARE(following.headingmode(), HeadingMode::FlyMe);
    }

    // Then, still under Fly me, FlightGear hangs (SIGSTOP) for 30 s: Navoria sees
    // the simulator gone and goes back to "Let me update the course". FlightGear
    // goes on; Navoria sees it back and reads its position through the same link,
    // never connected anew. The pilot, who has turned the heading bug away in
    // FlightGear meanwhile, picks Fly me again, and Navoria turns the aircraft back
    // onto the course.
    void flyMeGoesOnAfterFlightGearHangs()
    {
        if (m_stateFolder.isEmpty())
            QSKIP("flown with test_flightgear_e2e.sh --comeback");
        CourseFollowing &following = m_screen->coursefollowing();
        QVERIFY2(following.headingmode() == HeadingMode::FlyMe && !m_link->FS98OnTheGround(),
                 "flown after flyMeGoesOnAfterFlightGearEndsAndReturns");
        const pid_t flightgear = flightGearProcess();
        QVERIFY2(flightgear > 0, "the script names FlightGear's process in fgfs.pid");
        QElapsedTimer clock;
        QCOMPARE(::kill(flightgear, SIGSTOP), 0);
        clock.start();
        auto goOn = qScopeGuard([flightgear] { ::kill(flightgear, SIGCONT); });
        QTRY_VERIFY_WITH_TIMEOUT(following.headingmode() == HeadingMode::Manual, 20000);
        qInfo("figure: FlightGear stopped: Navoria went back to \"Let me update the course\" "
              "after %.1f s",
              clock.elapsed() / 1000.0);
        // Navoria stays responsive while FlightGear is stopped.
        QElapsedTimer wait;
        qint64 longestWait = 0;
        while (clock.elapsed() < StoppedForMs) {
            wait.start();
            QTest::qWait(100);
            longestWait = std::max(longestWait, wait.elapsed());
        }
        goOn.dismiss();
        QCOMPARE(::kill(flightgear, SIGCONT), 0);
        qInfo("figure: while FlightGear was stopped 30 s, Navoria's events waited at most %lld ms",
              longestWait);
        clock.restart();
        QTRY_VERIFY_WITH_TIMEOUT(!following.simulatorgone(), 60000);
        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(m_link->FS98PlaneLatitude() - latitude) < 1e-3,
                                  qPrintable(QString::number(m_link->FS98PlaneLatitude())), 10000);
        qInfo("figure: FlightGear went on: Navoria saw it back after %.1f s and read its "
              "position through the same link",
              clock.elapsed() / 1000.0);

        // The pilot turns FlightGear's heading bug a quarter round away from the course.
        const double bug =
            m_flightgear.number(QStringLiteral("/autopilot/settings/heading-bug-deg"));
        m_flightgear.set(QStringLiteral("/autopilot/settings/heading-bug-deg"),
                         QString::number(std::fmod(bug + 90, 360.0)));
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(courseError()) > 45, qPrintable(autopilotState()),
                                  120000);
        QCOMPARE(following.headingmode(), HeadingMode::Manual);
        pickFlyMe();
        turnsOntoTheCourse("after FlightGear hung", 180000);
    }

private:
    static constexpr int StoppedForMs = 30000;
    // The flare's last samples printed (QtTest keeps at most 2000 messages a run).
    static constexpr qsizetype FlareLines = 60;

    void connectLink()
    {
        QVERIFY2(m_flightgearThere, "FlightGear's property interface does not answer");
        // The bridge starts serving once FlightGear's first packets have come.
        QTRY_VERIFY_WITH_TIMEOUT((m_link->FS98Connect(), m_link->FS98Talking()), 30000);
        // FlightGear's own position, not the placeholder it sends while it loads.
        const double latitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(m_link->FS98PlaneLatitude() - latitude) < 0.01, 10000);
    }

    void chooseDestination(const QString &airport)
    {
        const RoutePanel &to = m_screen->panel(Destination);
        m_screen->selectEntry(to.cboareas, findExact(to.cboareas, Area));
        m_screen->selectEntry(to.cbolocations, findExact(to.cbolocations, airport));
        QCOMPARE(to.cbolocations->currentText(), airport);
    }

    // As the pilot does it: the main screen brought up from the strip, "Fly me to
    // the destination" picked, the screen hidden again, which lets the updates run.
    void pickFlyMe()
    {
        m_strip->menu().mpopshowmain->trigger();
        QTest::mouseClick(m_screen->findChild<QRadioButton *>(QStringLiteral("optflyme")),
                          Qt::LeftButton);
        QCOMPARE(m_screen->coursefollowing().headingmode(), HeadingMode::FlyMe);
        QTest::mouseClick(m_screen->findChild<QPushButton *>(QStringLiteral("cmdhide")),
                          Qt::LeftButton);
    }

    // Degrees from the aircraft's magnetic heading to the course Navoria shows.
    double courseError()
    {
        const double magnetic = m_link->FS98PlaneHeading() - m_link->FS98MagDec();
        return GeoMath::signedDifference(leadingNumber(m_screen->lblcourse()->text()), magnetic);
    }

    // Navoria's course following turns the aircraft onto its course and holds it.
    void turnsOntoTheCourse(const char *when, int timeoutMs)
    {
        const double start = courseError();
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY2_WITH_TIMEOUT(std::abs(courseError()) < 5, qPrintable(autopilotState()),
                                  timeoutMs);
        const double turned = clock.elapsed() / 1000.0;
        QTest::qWait(10000);
        qInfo("figure: Fly me %s: %.0f degrees off the course %s, on it within 5 degrees after "
              "%.0f s, 10 s later %.1f degrees off (%s from the destination, %d ft)",
              when, start, qPrintable(m_screen->lblcourse()->text()), turned, courseError(),
              qPrintable(m_screen->lbldist()->text()), int(m_link->FS98PlaneAltitude()));
        QVERIFY2(std::abs(courseError()) < 5, qPrintable(autopilotState()));
    }

    // The run script's restart files (NAVORIA_FG_STATE).
    QString stateFile(const char *name) const
    {
        return QDir(m_stateFolder).filePath(QString::fromLatin1(name));
    }

    // FlightGear's process as the script last started it.
    pid_t flightGearProcess() const
    {
        QFile file(stateFile("fgfs.pid"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return pid_t(file.readAll().trimmed().toInt());
    }

    // What a pilot does where run-flightgear.sh offers to start FlightGear again
    // and the terminal is not its own.
    void takeTheOffer()
    {
        QFile restart(stateFile("restart"));
        QVERIFY(restart.open(QIODevice::WriteOnly));
    }

    void chooseDepartureRunway(const QString &airport, const QString &runway)
    {
        const RoutePanel &p = m_screen->panel(Departure);
        const int area = findExact(p.cboareas, Area);
        QVERIFY(area >= 0);
        m_screen->selectEntry(p.cboareas, area);
        const int at = findExact(p.cbolocations, airport);
        QVERIFY2(at >= 0, qPrintable(airport));
        m_screen->selectEntry(p.cbolocations, at);
        const int row = findExact(p.cborunways, runway);
        QVERIFY2(row >= 0, qPrintable(runway));
        m_screen->selectEntry(p.cborunways, row);
    }

    // DEPARTURE as the user gives it: the runway chosen in the departure panel and
    // the button pressed, until FlightGear has the aircraft there, standing on its
    // wheels. runway receives the runway as Navoria's store gives it.
    void placeOnRunway(const QString &airport, const QString &designator,
                       std::optional<runwayrecord> &runway)
    {
        chooseDepartureRunway(airport, designator);
        if (QTest::currentTestFailed())
            return;
        runway = m_screen->datlocations().runwayByLocationAndDesignator(
            m_screen->routelocid[Departure], designator);
        QVERIFY(runway);
        QTest::mouseClick(m_screen->panel(Departure).header, Qt::LeftButton);
        // Another island's scenery takes FlightGear a while to load.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_link->FS98GetDistance(runway->Runwaylatreal, runway->Runwaylongreal) < 0.1 &&
                m_flightgear.get(QStringLiteral("/gear/gear[1]/wow")) == QLatin1String("true") &&
                m_flightgear.number(QStringLiteral("/velocities/groundspeed-kt")) < 1,
            qPrintable(takeoffState()), 60000);
        // A placed aircraft standing on the ground reads so, or the takeoff would not start.
        QTRY_VERIFY2_WITH_TIMEOUT(m_link->FS98PlaneIAS() < 1, qPrintable(takeoffState()), 5000);
    }

    // FlightGear's own runway end of the designator of Navoria's, from its airport
    // data: the nearest to Navoria's.
    std::optional<SceneryRunway> flightGearRunway(const runwayrecord &ours)
    {
        std::optional<SceneryRunway> nearest;
        double nearestNm = 0;
        for (const int index :
             flightGearRunways().runwaysNear(ours.Runwaylatreal, ours.Runwaylongreal, 1.0)) {
            const SceneryRunway &theirs = flightGearRunways().runways()[size_t(index)];
            const double distance = GeoMath::distanceNm(ours.Runwaylatreal, ours.Runwaylongreal,
                                                        theirs.latitude, theirs.longitude);
            if (theirs.designator == ours.runway && (!nearest || distance < nearestNm)) {
                nearest = theirs;
                nearestNm = distance;
            }
        }
        return nearest;
    }

    struct TakeoffFigures
    {
        double placedMetres = 0;   // from FlightGear's centre line where the roll began
        double widestMetres = 0;   // the farthest from it with a wheel on the ground
        double liftOffKnots = 0;   // indicated, when the last wheel left the ground
        double seconds = 0;        // from the takeoff's start to the lift-off
        double rollMetres = 0;     // from where the roll began to the lift-off
        int bounces = 0;           // times the wheels left the ground before the lift-off
        double firstOffKnots = 0;  // indicated, when they first left it
        double firstOffMetres = 0; // from where the roll began

        bool normalLiftOff() const
        {
            return liftOffKnots >= SlowestLiftOffKnots && liftOffKnots <= FastestLiftOffKnots;
        }
    };

    // Metres right of the runway's centre line where FlightGear has the aircraft.
    double offsetFrom(const SceneryRunway &runway)
    {
        return GeoMath::MetresPerNm *
               GeoMath::offsetBetween(
                   runway.latitude, runway.longitude,
                   m_flightgear.number(QStringLiteral("/position/latitude-deg")),
                   m_flightgear.number(QStringLiteral("/position/longitude-deg")))
                   .across(runway.trueHeading);
    }

    bool anyWheelOnTheGround()
    {
        for (const char *gear : {"/gear/gear[0]/wow", "/gear/gear[1]/wow", "/gear/gear[2]/wow"}) {
            if (m_flightgear.get(QString::fromLatin1(gear)) == QLatin1String("true"))
                return true;
        }
        return false;
    }

    // From the placed aircraft as the user goes on: the main screen hidden (which lets
    // the simulator run), then "Get this baby off the ground"; the distance from
    // FlightGear's centre line of the runway sampled until the wheels leave the
    // ground, and the climb to 100 ft.
    void takeOff(const SceneryRunway &runway, TakeoffFigures &figures)
    {
        Takeoff *takeoff = m_screen->findChild<Takeoff *>();
        QVERIFY(takeoff);
        QTest::mouseClick(m_screen->findChild<QPushButton *>(QStringLiteral("cmdhide")),
                          Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY2_WITH_TIMEOUT(!m_link->FS98Pause(), qPrintable(takeoffState()), 3000);
        qInfo("figure: the pause written off read back so after %lld ms", clock.elapsed());
        const double startLatitude = m_flightgear.number(QStringLiteral("/position/latitude-deg"));
        const double startLongitude =
            m_flightgear.number(QStringLiteral("/position/longitude-deg"));
        figures.placedMetres = offsetFrom(runway);
        clock.start();
        m_strip->menu().mpoptakeoff->trigger();
        QVERIFY2(takeoff->state() == TakeoffState::GroundRoll, qPrintable(takeoffState()));
        // The lift-off is the last time the wheels leave the ground: a bump on the
        // runway may throw the aircraft off them for a moment on the roll.
        QElapsedTimer offTheGround;
        bool flying = false;
        while (!flying && clock.elapsed() < 90000) {
            const double offset = offsetFrom(runway);
            const double knots = m_flightgear.number(
                QStringLiteral("/instrumentation/airspeed-indicator/indicated-speed-kt"));
            if (anyWheelOnTheGround()) {
                offTheGround.invalidate();
                figures.widestMetres = std::max(figures.widestMetres, std::abs(offset));
            } else if (!offTheGround.isValid()) {
                offTheGround.start();
                figures.liftOffKnots = knots;
                figures.seconds = clock.elapsed() / 1000.0;
                figures.rollMetres =
                    GeoMath::MetresPerNm *
                    GeoMath::distanceNm(
                        startLatitude, startLongitude,
                        m_flightgear.number(QStringLiteral("/position/latitude-deg")),
                        m_flightgear.number(QStringLiteral("/position/longitude-deg")));
                if (figures.bounces++ == 0) {
                    figures.firstOffKnots = knots;
                    figures.firstOffMetres = figures.rollMetres;
                }
            }
            flying = offTheGround.isValid() && offTheGround.elapsed() >= AirborneForMs;
            QTest::qWait(100);
        }
        QVERIFY2(flying, qPrintable(takeoffState()));
        qInfo("figure: lift-off %.0f s after the takeoff started, at %.0f kt; at most %.1f m from "
              "FlightGear's centre line on the roll (placed %.1f m from it)",
              figures.seconds, figures.liftOffKnots, figures.widestMetres, figures.placedMetres);
        if (--figures.bounces > 0)
            qInfo("figure: the wheels left the ground %d times before the lift-off, first at "
                  "%.0f kt, %.0f m into the roll",
                  figures.bounces, figures.firstOffKnots, figures.firstOffMetres);
        // The c172p climbs a few hundred feet a minute just after the lift-off.
        QTRY_VERIFY2_WITH_TIMEOUT(takeoff->state() == TakeoffState::ClimbOut &&
                                      m_link->FS98PlaneAltitude() >
                                          m_link->FS98GroundAltitude() + 100,
                                  qPrintable(takeoffState()), 40000);
        QCOMPARE(m_flightgear.get(QStringLiteral("/sim/crashed")), QStringLiteral("false"));
    }

    // Off the coast east of the airfield at 3000 ft.
    void putIntoTheAir() { putIntoTheAir(21.32, -157.80, 3000, 90, 0.9); }

    // At a place, altitude and heading, 100 kt through FlightGear's own reposition.
    // The c172p sets full flaps and 75 % power five seconds after any start in the
    // air, as for an approach; with them it is too slow to turn under the autopilot,
    // so they are set for cruising (with this throttle) after that.
    void putIntoTheAir(double latitude, double longitude, double altitude, double heading,
                       double throttle)
    {
        const QString presets = QStringLiteral("/sim/presets/");
        for (const auto &[name, value] : std::initializer_list<std::pair<QString, QString>>{
                 {QStringLiteral("airport-id"), QString()},
                 {QStringLiteral("runway"), QString()},
                 {QStringLiteral("airport-requested"), QStringLiteral("false")},
                 {QStringLiteral("runway-requested"), QStringLiteral("false")},
                 {QStringLiteral("offset-distance-nm"), QStringLiteral("0")},
                 {QStringLiteral("onground"), QStringLiteral("false")},
                 {QStringLiteral("altitude-ft"), QString::number(altitude)},
                 {QStringLiteral("airspeed-kt"), QStringLiteral("100")},
                 {QStringLiteral("latitude-deg"), QString::number(latitude, 'f', 7)},
                 {QStringLiteral("longitude-deg"), QString::number(longitude, 'f', 7)},
                 {QStringLiteral("heading-deg"), QString::number(heading)}})
            m_flightgear.set(presets + name, value);
        m_flightgear.set(QStringLiteral("/sim/freeze/master"), QStringLiteral("false"));
        QCOMPARE(m_flightgear.get(QStringLiteral("/sim/presets/altitude-ft")),
                 QString::number(altitude));
        m_flightgear.run(QStringLiteral("reposition"));
        // FlightGear loading the scenery there stalls for seconds on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_link->FS98OnTheGround() && m_link->FS98PlaneAltitude() > altitude - 1000, 60000);
        // Seven seconds of FlightGear's own clock, which stalls while it loads the
        // scenery there: the c172p's own set-up for a start in the air (full flaps,
        // 75 % power) comes five seconds into it.
        double steepestBank = 0;
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 60000 &&
               m_flightgear.number(QStringLiteral("/fdm/jsbsim/simulation/sim-time-sec")) < 7) {
            steepestBank =
                std::max(steepestBank,
                         std::abs(m_flightgear.number(QStringLiteral("/orientation/roll-deg"))));
            QTest::qWait(100);
        }
        qInfo("figure: put into the air, banked at most %.0f degrees in its first 7 s",
              steepestBank);
        // Upset, the c172p rights itself within seconds when left alone.
        QTRY_VERIFY2_WITH_TIMEOUT(
            std::abs(m_flightgear.number(QStringLiteral("/orientation/roll-deg"))) < 20 &&
                m_flightgear.number(QStringLiteral("/orientation/pitch-deg")) > -10,
            qPrintable(autopilotState()), 30000);
        const auto cruise = [&] {
            m_flightgear.set(QStringLiteral("/controls/flight/flaps"), QStringLiteral("0"));
            m_flightgear.set(QStringLiteral("/controls/engines/current-engine/throttle"),
                             QString::number(throttle));
            m_flightgear.set(QStringLiteral("/controls/flight/elevator-trim"), QStringLiteral("0"));
            return m_flightgear.number(QStringLiteral("/velocities/airspeed-kt"));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(cruise() > 80, qPrintable(autopilotState()), 60000);
    }

    // Follows the landing under way until the aircraft stops, crashes or ten
    // minutes pass, prints its touchdown and stop, and tells whether it touched
    // down on the runway within 10 m of the centre line, under 300 ft/min, main
    // wheels first, and stopped on it.
    bool landingMeetsTheGoal(const char *name)
    {
        const auto number = [this](const char *path) {
            return m_flightgear.number(QString::fromLatin1(path));
        };
        struct Touchdown
        {
            double past; // metres past the threshold
            double off;  // metres right of the centre line
            double sink; // feet per minute just before
            bool noseFirst;
        };
        double sink = 0;
        std::optional<Touchdown> touchdown;
        // The last seconds above the runway, one line a sample.
        QStringList flare;
        QElapsedTimer clock;
        clock.start();
        bool stopped = false;
        bool crashed = false;
        while (clock.elapsed() < 600000 && !stopped && !crashed) {
            QTest::qWait(50);
            const Sample now = sample();
            crashed = now.crashed;
            if (!touchdown) {
                if (!now.mainsDown && !now.noseDown) {
                    sink = now.sink;
                    if (now.heightFeet < 40)
                        flare << now.describe();
                    if (flare.size() > FlareLines)
                        flare.removeFirst();
                    continue;
                }
                touchdown = Touchdown{now.past, now.off, sink, !now.mainsDown};
                flare << now.describe();
            }
            stopped = now.groundKnots < 1 && now.landingMode == 0;
        }
        for (const QString &line : std::as_const(flare))
            qInfo("flare: %s", qPrintable(line));
        const Sample last = sample();
        const double past = last.past;
        const double off = last.off;
        if (!touchdown) {
            qWarning("%s: no touchdown; %s", name, qPrintable(autopilotState()));
            return false;
        }
        const double length =
            runwayLengthMetres(number("/autopilot/navoria/settings/line-latitude-deg"),
                               number("/autopilot/navoria/settings/line-longitude-deg"));
        const bool onRunway = touchdown->past > 0 && touchdown->past < length &&
                              std::abs(touchdown->off) < 10 && touchdown->sink < 300 &&
                              !touchdown->noseFirst && stopped && !crashed && past < length &&
                              std::abs(off) < 15;
        qInfo("figure: approach %s to the runway of course %.0f (%.0f m long): touched down "
              "%.0f m past the threshold, %.1f m from the centre line, sinking %.0f ft/min%s; %s "
              "%.0f m past the threshold, %.1f m off the line, %.0f s after the switch: %s",
              name, number("/autopilot/navoria/settings/line-course-deg"), length, touchdown->past,
              touchdown->off, touchdown->sink, touchdown->noseFirst ? ", nose wheel first" : "",
              crashed ? "crashed" : (stopped ? "stopped" : "still rolling"), past, off,
              clock.elapsed() / 1000.0, onRunway ? "landed" : "missed the goal");
        return onRunway;
    }

    // What FlightGear says of the aircraft on its landing, asked all at once.
    struct Sample
    {
        bool crashed = false;
        bool noseDown = false;  // the c172p's gear 0
        bool mainsDown = false; // its gear 1 or 2
        double sink = 0;        // feet per minute
        double past = 0;        // metres past the threshold
        double off = 0;         // metres right of the centre line
        double groundKnots = 0;
        double landingMode = 0;
        double heightFeet = 0; // of the centre of gravity above the ground
        double pitch = 0;
        double knots = 0;
        double elevator = 0;

        QString describe() const
        {
            return QStringLiteral("%1 ft, sinking %2 ft/min, pitch %3, %4 kt, elevator %5%6%7")
                .arg(heightFeet, 0, 'f', 1)
                .arg(sink, 0, 'f', 0)
                .arg(pitch, 0, 'f', 1)
                .arg(knots, 0, 'f', 0)
                .arg(elevator, 0, 'f', 2)
                .arg(noseDown ? QStringLiteral(", nose wheel down") : QString())
                .arg(mainsDown ? QStringLiteral(", main wheels down") : QString());
        }
    };

    Sample sample()
    {
        const QStringList values = m_flightgear.getAll(
            {QStringLiteral("/sim/crashed"), QStringLiteral("/gear/gear[0]/wow"),
             QStringLiteral("/gear/gear[1]/wow"), QStringLiteral("/gear/gear[2]/wow"),
             QStringLiteral("/velocities/vertical-speed-fps"),
             QStringLiteral("/autopilot/navoria/internal/threshold-ahead-m"),
             QStringLiteral("/autopilot/navoria/internal/line-offset-m"),
             QStringLiteral("/velocities/groundspeed-kt"),
             QStringLiteral("/autopilot/navoria/locks/landing"),
             QStringLiteral("/position/altitude-agl-ft"), QStringLiteral("/orientation/pitch-deg"),
             QStringLiteral("/velocities/airspeed-kt"),
             QStringLiteral("/controls/flight/elevator")});
        const auto yes = [&values](int at) { return values.value(at) == QLatin1String("true"); };
        const auto number = [&values](int at) { return values.value(at).toDouble(); };
        Sample now;
        now.crashed = yes(0);
        now.noseDown = yes(1);
        now.mainsDown = yes(2) || yes(3);
        now.sink = -60 * number(4);
        now.past = -number(5);
        now.off = number(6);
        now.groundKnots = number(7);
        now.landingMode = number(8);
        now.heightFeet = number(9);
        now.pitch = number(10);
        now.knots = number(11);
        now.elevator = number(12);
        return now;
    }

    // FlightGear's own runways, from its airport data, read when first asked for.
    const Scenery &flightGearRunways()
    {
        if (m_airports.runways().empty()) {
            QString error;
            if (!fg::FgAirports::read(fg::FgAirports::defaultFile(), m_airports, &error))
                qWarning("%s", qPrintable(error));
        }
        return m_airports;
    }

    // The length from the landing threshold at this place to the runway's far end,
    // from FlightGear's own airport data.
    double runwayLengthMetres(double latitude, double longitude)
    {
        for (const SceneryRunway &runway : flightGearRunways().runways()) {
            if (GeoMath::distanceNm(latitude, longitude, runway.latitude, runway.longitude) < 0.01)
                return runway.lengthFeet / GeoMath::FeetPerNm * GeoMath::MetresPerNm;
        }
        return 0;
    }

    QString takeoffState()
    {
        QStringList parts;
        for (const QString &path :
             {QStringLiteral("/velocities/airspeed-kt"),
              QStringLiteral("/position/altitude-agl-ft"),
              QStringLiteral("/orientation/heading-deg"), QStringLiteral("/orientation/pitch-deg"),
              QStringLiteral("/controls/engines/current-engine/throttle"),
              QStringLiteral("/engines/active-engine/rpm"),
              QStringLiteral("/velocities/groundspeed-kt"),
              QStringLiteral("/instrumentation/airspeed-indicator/indicated-speed-kt"),
              QStringLiteral("/sim/model/c172p/brake-parking"),
              QStringLiteral("/controls/gear/brake-parking"),
              QStringLiteral("/controls/flight/elevator"), QStringLiteral("/controls/flight/flaps"),
              QStringLiteral("/gear/gear/wow"), QStringLiteral("/sim/freeze/master"),
              QStringLiteral("/sim/crashed")})
            parts << path + QLatin1Char('=') + m_flightgear.get(path);
        return QStringLiteral("FlightGear: %1").arg(parts.join(QStringLiteral(", ")));
    }

    // What FlightGear says of its aircraft and its autopilot, for a failure's message.
    QString autopilotState()
    {
        QStringList parts;
        for (const QString &path :
             {QStringLiteral("/orientation/heading-deg"), QStringLiteral("/orientation/roll-deg"),
              QStringLiteral("/velocities/airspeed-kt"), QStringLiteral("/position/altitude-ft"),
              QStringLiteral("/autopilot/settings/heading-bug-deg"),
              QStringLiteral("/instrumentation/heading-indicator/indicated-heading-deg"),
              QStringLiteral("/autopilot/KAP140/locks/roll-mode"),
              QStringLiteral("/autopilot/KAP140/locks/hdg-hold"),
              QStringLiteral("/autopilot/KAP140/locks/roll-axis"),
              QStringLiteral("/autopilot/KAP140/locks/pitch-mode"),
              QStringLiteral("/autopilot/KAP140/settings/target-alt-pressure"),
              QStringLiteral("/systems/static/pressure-inhg"),
              QStringLiteral("/controls/flight/aileron"), QStringLiteral("/sim/freeze/master")})
            parts << path + QLatin1Char('=') + m_flightgear.get(path);
        return QStringLiteral("the link's heading %1; FlightGear: %2")
            .arg(double(m_link->FS98PlaneHeading()))
            .arg(parts.join(QStringLiteral(", ")));
    }

    FlightGearProperties m_flightgear;
    const QString m_stateFolder = qEnvironmentVariable("NAVORIA_FG_STATE");
    Scenery m_airports;
    bool m_flightgearThere = false;
    int m_takeoffs = 0;
    int m_takeoffsMet = 0;
    double m_widest = 0;
    std::unique_ptr<ProgramHub> m_strip;
    fommain *m_screen = nullptr;
    SimbridgeControl *m_link = nullptr;
};

QTEST_MAIN(TestFlightGearEndToEnd)
#include "test_flightgear_endtoend.moc"
