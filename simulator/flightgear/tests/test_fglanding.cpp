// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's landing without FlightGear: FlightGear's runways read from its
// airport data, the runway ahead taken, which of Navoria's controllers in
// FlightGear are switched on when (joining, final, rollout, stopped), the
// switch spent by a landing, and the autopilot's modes standing aside meanwhile.

#include "AirportsFixture.h"
#include "FgAirports.h"
#include "FgLanding.h"
#include "FgWriter.h"
#include "GeoMath.h"
#include "MapLayout.h"
#include "Scenery.h"
#include "VariableMap.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fg;
using namespace MapLayout;

namespace {

// Where the aircraft is: nautical miles east and north of Honolulu's 08L threshold.
struct Flight
{
    double eastNm = 0;
    double northNm = 0;
    double altitudeFeet = 0;
    double heading = 90;
    double knots = 70;
    bool onGround = false;
    bool landingSwitch = true;
};

void put(VariableMap &map, const Flight &flight)
{
    const GeoMath::Point at =
        GeoMath::pointAt(Phnl08LLatitude, Phnl08LLongitude, {flight.northNm, flight.eastNm});
    map.setS64(PlaneLatitude, latitudeToRaw(at.latitude));
    map.setS64(PlaneLongitude, longitudeToRaw(at.longitude));
    map.setS64(PlaneAltitude, altitudeToRaw(flight.altitudeFeet));
    map.setS32(PlaneHeading, encodeHeading(flight.heading));
    map.setS32(IndicatedAirspeed, speedToRaw(flight.knots));
    map.setU16(OnGround, flight.onGround ? 1 : 0);
    map.setU8(LandingSwitch, flight.landingSwitch ? 1 : 0);
}

// The value last set for a path, if any.
std::optional<double> lastSet(const std::vector<PropertySet> &sets, const QString &path)
{
    std::optional<double> value;
    for (const PropertySet &set : sets) {
        if (set.path == path)
            value = set.value;
    }
    return value;
}

const QString LandingLock = QStringLiteral("/autopilot/navoria/locks/landing");
// The altitude of the path this far before the threshold, aiming 1000 ft past it.
constexpr double onPath(double nm)
{
    return PhnlElevationFeet + (nm * GeoMath::FeetPerNm + 1000) * 0.0524;
}
constexpr double OnPathAt4Nm = onPath(4);

} // namespace

Q_DECLARE_METATYPE(Flight)

class TestFgLanding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("apt.dat.gz"));
        QVERIFY(writeAirportsFixture(m_file));
        QString error;
        QVERIFY2(FgAirports::read(m_file, m_runways, &error), qPrintable(error));
    }

    void runwaysAreFlightGearsLandRunways()
    {
        // Both ends of every land runway; the closed field's, the seaplane base's and the
        // water runway are not.
        QCOMPARE(m_runways.runways().size(), size_t(6));
        const auto end = [this](const QString &designator) {
            for (const SceneryRunway &runway : m_runways.runways()) {
                if (runway.designator == designator)
                    return runway;
            }
            return SceneryRunway{};
        };
        const SceneryRunway runway08L = end(QStringLiteral("08L"));
        QCOMPARE(runway08L.latitude, Phnl08LLatitude);
        QCOMPARE(runway08L.longitude, Phnl08LLongitude);
        QVERIFY(std::abs(runway08L.trueHeading - 90) < 0.05);
        QCOMPARE(runway08L.elevationFeet, PhnlElevationFeet);
        QVERIFY(std::abs(runway08L.lengthFeet - 12293) < 20);
        // Molokai's 17 is landed on past its threshold, displaced by 130 m.
        const SceneryRunway runway17 = end(QStringLiteral("17"));
        QVERIFY(std::abs(runway17.latitude - (21.1574573 - 130.15 / 111120)) < 2e-6);
        QVERIFY(std::abs(runway17.trueHeading - 180) < 0.2);
        QCOMPARE(runway17.elevationFeet, 454.0);
        QVERIFY(std::abs(end(QStringLiteral("35")).latitude - 21.148881) < 1e-9);
        // The plain file reads the same.
        const QString plain = m_dir.filePath(QStringLiteral("apt.dat"));
        QVERIFY(writeAirportsFixture(plain, false));
        Scenery again;
        QString error;
        QVERIFY(FgAirports::read(plain, again, &error));
        QCOMPARE(again.runways().size(), m_runways.runways().size());
        QVERIFY(!FgAirports::read(m_dir.filePath(QStringLiteral("none")), again, &error));
        QVERIFY(error.contains(QLatin1String("cannot read")));
    }

    void controllersSwitchedOn_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<Flight>("flight");
        QTest::addColumn<int>("mode"); // -1: nothing sent
        QTest::newRow("straight in on the path") << "c172p" << Flight{-4, 0, OnPathAt4Nm} << 2;
        QTest::newRow("straight in a little off the line")
            << "c172p" << Flight{-5, 0.5, OnPathAt4Nm + 200, 80} << 2;
        QTest::newRow("too high for a straight in: joining first")
            << "c172p" << Flight{-4, 0, 3500} << 1;
        QTest::newRow("at a wide angle to the line: joining first")
            << "c172p" << Flight{-3, 2, 1500, 150} << 1;
        QTest::newRow("every runway behind") << "c172p" << Flight{4, 0, 1500} << -1;
        QTest::newRow("on the ground")
            << "c172p" << Flight{-0.2, 0, PhnlElevationFeet, 90, 0, true} << -1;
        QTest::newRow("switch off")
            << "c172p" << Flight{-4, 0, OnPathAt4Nm, 90, 70, false, false} << -1;
        QTest::newRow("an aircraft the bridge does not land")
            << "ufo" << Flight{-4, 0, OnPathAt4Nm} << -1;
    }

    void controllersSwitchedOn()
    {
        QFETCH(QString, aircraft);
        QFETCH(Flight, flight);
        QFETCH(int, mode);
        FgLanding landing(FgPropertyTable(aircraft), [this] { return &m_runways; });
        VariableMap map;
        put(map, flight);
        const std::vector<PropertySet> sets = landing.follow(map, false, nullptr);
        if (mode < 0) {
            QVERIFY(sets.empty());
            QVERIFY(!landing.flies());
            return;
        }
        QCOMPARE(lastSet(sets, LandingLock), std::optional<double>(mode));
        // The mode comes last, after its targets: the runway's centre line and elevation.
        QCOMPARE(sets.back().path, LandingLock);
        QCOMPARE(landing.runway().designator, QStringLiteral("08L"));
        QCOMPARE(lastSet(sets, QStringLiteral("/autopilot/navoria/settings/line-latitude-deg")),
                 std::optional<double>(Phnl08LLatitude));
        QCOMPARE(lastSet(sets, QStringLiteral("/autopilot/navoria/settings/runway-elevation-ft")),
                 std::optional<double>(PhnlElevationFeet));
        // The KAP140 stands aside.
        QCOMPARE(lastSet(sets, QStringLiteral("/autopilot/KAP140/locks/roll-axis")),
                 std::optional<double>(0));
        const std::optional<double> heading =
            lastSet(sets, QStringLiteral("/autopilot/navoria/settings/landing-heading-deg"));
        QCOMPARE(heading.has_value(), mode == 1);
        QCOMPARE(lastSet(sets, QStringLiteral("/autopilot/navoria/settings/landing-speed-kt")),
                 std::optional<double>(mode == 2 ? 65 : 65 * 1.3));
    }

    void landsStopsAndSpendsTheSwitch()
    {
        FgLanding landing(FgPropertyTable(QStringLiteral("c172p")), [this] { return &m_runways; });
        VariableMap map;
        put(map, {-6, 0, onPath(6)});
        const std::vector<PropertySet> final = landing.follow(map, false, nullptr);
        QCOMPARE(lastSet(final, LandingLock), std::optional<double>(2));
        QVERIFY(!lastSet(final, QStringLiteral("/controls/flight/flaps")));
        // Within 5 NM: full flaps, once, and not faster than they may be lowered.
        put(map, {-2.1, 0, 720, 90, 100});
        QVERIFY(!lastSet(landing.follow(map, false, nullptr),
                         QStringLiteral("/controls/flight/flaps")));
        put(map, {-2, 0, 700});
        QCOMPARE(
            lastSet(landing.follow(map, false, nullptr), QStringLiteral("/controls/flight/flaps")),
            std::optional<double>(FgLanding::LandingFlaps));
        QVERIFY(landing.follow(map, false, nullptr).empty());
        // The nose wheel down: the rollout.
        put(map, {0.3, 0, PhnlElevationFeet, 90, 55, true});
        QCOMPARE(lastSet(landing.follow(map, false, nullptr), LandingLock),
                 std::optional<double>(3));
        put(map, {0.5, 0, PhnlElevationFeet, 90, 20, true});
        QVERIFY(landing.follow(map, false, nullptr).empty());
        // Standing still, but not yet for a second.
        QVERIFY(landing.follow(map, true, nullptr).empty());
        QTest::qWait(int(FgLanding::StoppedCheckMs) / 2);
        QVERIFY(landing.follow(map, true, nullptr).empty());
        // Rolling again in between: the second starts again.
        QVERIFY(landing.follow(map, false, nullptr).empty());
        QVERIFY(landing.follow(map, true, nullptr).empty());
        QTest::qWait(int(FgLanding::StoppedCheckMs) / 2 + 50);
        QVERIFY(landing.follow(map, true, nullptr).empty());
        // Paused, it stands still without having stopped.
        map.setS32(Pause, 1);
        QTest::qWait(int(FgLanding::StoppedCheckMs) + 50);
        QVERIFY(landing.follow(map, true, nullptr).empty());
        map.setS32(Pause, 0);
        QVERIFY(landing.follow(map, true, nullptr).empty());
        // Stopped, though a headwind keeps the airspeed at 3 kt: the parking brake
        // holds it, the brakes and the controllers let go.
        QTest::qWait(int(FgLanding::StoppedCheckMs) + 50);
        put(map, {0.52, 0, PhnlElevationFeet, 90, 3, true});
        QStringList notes;
        const std::vector<PropertySet> stop = landing.follow(map, true, &notes);
        QCOMPARE(lastSet(stop, LandingLock), std::optional<double>(0));
        QCOMPARE(lastSet(stop, QStringLiteral("/sim/model/c172p/brake-parking")),
                 std::optional<double>(1));
        QCOMPARE(lastSet(stop, QStringLiteral("/controls/gear/brake-left")),
                 std::optional<double>(0));
        QVERIFY(notes.join(QLatin1Char(' ')).contains(QLatin1String("stopped on runway 08L")));
        QVERIFY(!landing.flies());
        // The switch, still on, is spent: a flight afterwards is not landed...
        put(map, {-4, 0, OnPathAt4Nm});
        QTest::qWait(int(FgLanding::LookIntervalMs) + 50);
        QVERIFY(landing.follow(map, false, nullptr).empty());
        // ...until it is switched off and on again.
        put(map, {-4, 0, OnPathAt4Nm, 90, 70, false, false});
        QVERIFY(landing.follow(map, false, nullptr).empty());
        put(map, {-4, 0, OnPathAt4Nm});
        QCOMPARE(lastSet(landing.follow(map, false, nullptr), LandingLock),
                 std::optional<double>(2));
    }

    void joiningTurnsToFinalAtTheFix()
    {
        FgLanding landing(FgPropertyTable(QStringLiteral("c172p")), [this] { return &m_runways; });
        VariableMap map;
        put(map, {-4, 0, 3500});
        QCOMPARE(lastSet(landing.follow(map, false, nullptr), LandingLock),
                 std::optional<double>(1));
        // The same targets are not sent again.
        QVERIFY(landing.follow(map, false, nullptr).empty());
        // At the fix on the extended centre line, down to the path's height: final.
        put(map, {-10, 0, onPath(10)});
        QCOMPARE(lastSet(landing.follow(map, false, nullptr), LandingLock),
                 std::optional<double>(2));
    }

    void pastTheRunwayWithoutTouchingDownEnds()
    {
        FgLanding landing(FgPropertyTable(QStringLiteral("c172p")), [this] { return &m_runways; });
        VariableMap map;
        put(map, {-4, 0, OnPathAt4Nm});
        QCOMPARE(lastSet(landing.follow(map, false, nullptr), LandingLock),
                 std::optional<double>(2));
        put(map, {2.5, 0, 300});
        QStringList notes;
        QCOMPARE(lastSet(landing.follow(map, false, &notes), LandingLock),
                 std::optional<double>(0));
        QVERIFY(notes.join(QLatin1Char(' ')).contains(QLatin1String("past the runway's end")));
        QVERIFY(!landing.flies());
    }

    void noRunwaysIsNotedOnce()
    {
        FgLanding landing(FgPropertyTable(QStringLiteral("c172p")), [] { return nullptr; });
        VariableMap map;
        put(map, {-4, 0, OnPathAt4Nm});
        QStringList notes;
        QVERIFY(landing.follow(map, false, &notes).empty());
        QTest::qWait(int(FgLanding::LookIntervalMs) + 50);
        QVERIFY(landing.follow(map, false, &notes).empty());
        QCOMPARE(notes, QStringList{QStringLiteral("the landing has no runways to land on")});
    }

    // The runways are read in the background as the bridge starts: until they are
    // there the landing looks again each second.
    void landingWaitsForTheRunwaysBeingRead()
    {
        bool reading = true;
        FgLanding landing(FgPropertyTable(QStringLiteral("c172p")),
                          [this, &reading]() -> std::optional<const Scenery *> {
                              if (reading)
                                  return std::nullopt;
                              return &m_runways;
                          });
        VariableMap map;
        put(map, {-4, 0, OnPathAt4Nm});
        QStringList notes;
        QVERIFY(landing.follow(map, false, &notes).empty());
        QVERIFY(!landing.flies());
        reading = false;
        QVERIFY(landing.follow(map, false, &notes).empty());
        QTest::qWait(int(FgLanding::LookIntervalMs) + 50);
        QCOMPARE(lastSet(landing.follow(map, false, &notes), LandingLock),
                 std::optional<double>(2));
        QCOMPARE(notes.size(), 2);
        QVERIFY(notes.first().contains(QLatin1String("waits for FlightGear's runways")));
    }

    void autopilotStandsAsideWhileTheLandingFlies()
    {
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        VariableMap map;
        map.setS32(AutopilotMaster, 1);
        map.setU8(AutopilotHeadingHold, 1);
        writer.setLandingFlies(true);
        QVERIFY(writer.translate(map, AutopilotMaster, 4, nullptr).empty());
        writer.setLandingFlies(false);
        QCOMPARE(lastSet(writer.translate(map, AutopilotMaster, 4, nullptr),
                         QStringLiteral("/autopilot/KAP140/locks/roll-axis")),
                 std::optional<double>(1));
        // The landing switch itself sends nothing: the landing follows it in the map.
        QStringList notes;
        QVERIFY(writer.translate(map, LandingSwitch, 1, &notes).empty());
        QVERIFY(notes.isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    Scenery m_runways;
};

QTEST_MAIN(TestFgLanding)
#include "test_fglanding.moc"
