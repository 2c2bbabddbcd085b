// SPDX-License-Identifier: GPL-3.0-or-later
// Flying the model headless: autopilot turns and climbs, takeoff, the automatic
// landing, crashes, slew, pause and the speed setting.

#include "FlightSimulation.h"
#include "GeoMath.h"
#include "LinkWrites.h"
#include "TestScenery.h"

#include <QTest>

using namespace LinkWrites;
using namespace MapLayout;

namespace {

// A simulation over the test field with the aircraft in level flight.
void flyLevel(FlightSimulation &sim, const QString &aircraft, double altitude, double heading,
              double speed)
{
    // Starts 0.3 degrees, or 18 NM, south of the field. The autopilot gets the heading and
    // altitude the aircraft already has, so a test begins without a turn or climb. A failed
    // QVERIFY here leaves only this helper, and the calling test runs on.
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(aircraft));
    sim.placeAt(TestScenery::FieldLatitude - 0.3, TestScenery::FieldLongitude, altitude, heading);
    write<qint32>(sim, ParkingBrake, 0);
    sim.setSpeed(speed);
    setThrottles(sim, 0.75);
    setAutopilot(sim, heading, altitude, 0);
}

// Advances the simulation as well as measuring. The result is signed and taken the short way
// round, so the interval must be too short for a turn of 180 degrees.
double headingChangeOver(FlightSimulation &sim, double seconds)
{
    const double before = sim.status().trueHeading;
    sim.runFor(seconds);
    return GeoMath::signedDifference(sim.status().trueHeading, before);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. Each test builds its own FlightSimulation, so none depends on the order of the
// others.
class TestFlightModel : public QObject
{
    Q_OBJECT

private slots:
    void headingHoldTurnsAtStandardRate_data();
    void headingHoldTurnsAtStandardRate();
    void headingHoldFlysTheMagneticHeading();
    void altitudeHoldClimbsAndDescendsAtTheSetRate_data();
    void altitudeHoldClimbsAndDescendsAtTheSetRate();
    void elevatorTrimPitchesTheAircraft_data();
    void elevatorTrimPitchesTheAircraft();
    void fullThrottleTakesOffNearRotationSpeed_data();
    void fullThrottleTakesOffNearRotationSpeed();
    void blockedRunwayEndsTheRollInACrash_data();
    void blockedRunwayEndsTheRollInACrash();
    void helicopterHovers();
    void sailplaneHasNoEngine();
    void parkingBrakeHoldsTheAircraft();
    void landingSwitchLandsAndStops_data();
    void landingSwitchLandsAndStops();
    void landingSwitchWithoutRunwayAheadIsIgnored();
    void touchdown_data();
    void touchdown();
    void slewPlacesTheAircraftWithoutPhysics();
    void pauseFreezesEverything();
    void speedSetting();
    void throttleAndFlapsSetTheSpeedWithALag();
    void clockRuns();
};

void TestFlightModel::headingHoldTurnsAtStandardRate_data()
{
    // The rows cover both directions and a turn through north: 30 to 300 is 90 degrees to the
    // left, not 270 to the right.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("right turn 90") << 0.0 << 90.0;
    QTest::newRow("left turn across north") << 30.0 << 300.0;
    QTest::newRow("right turn 150") << 200.0 << 350.0;
}

void TestFlightModel::headingHoldTurnsAtStandardRate()
{
    QFETCH(double, from);
    QFETCH(double, to);
    FlightSimulation sim;
    flyLevel(sim, QStringLiteral("Cessna Skylane 182R RG"), 5000, from, 130);
    sim.runFor(5);
    // No magnetic model is loaded in this test, and the autopilot's heading is compared directly
    // with the true heading.
    QVERIFY(qAbs(GeoMath::signedDifference(sim.status().trueHeading, from)) < 0.01);

    write<qint32>(sim, AutopilotHeading, autopilotHeadingToRaw(to));
    const double turn = GeoMath::signedDifference(to, from);
    sim.runFor(2); // rolling in
    const double midTurn = headingChangeOver(sim, 10);
    // The standard rate is 3 degrees a second, so ten seconds must give 30 degrees. The two
    // seconds before the measurement keep the roll-in out of it.
    QVERIFY2(qAbs(qAbs(midTurn) - 30) < 0.5, qPrintable(QString::number(midTurn)));
    QCOMPARE(midTurn > 0, turn > 0);
    QVERIFY(qAbs(sim.status().bankDegrees) > 10); // a standard-rate bank at 130 knots
    // The full turn time at 3 degrees a second plus 20 seconds; for 90 degrees that is 50 seconds.
    // The 12 seconds already flown add to the margin for rolling out.
    sim.runFor(qAbs(turn) / 3 + 20);
    QVERIFY2(qAbs(GeoMath::signedDifference(sim.status().trueHeading, to)) < 0.05,
             qPrintable(QString::number(sim.status().trueHeading)));
    // After the turn the heading must stay put, without hunting around the target, and the turn
    // must not have cost altitude.
    QVERIFY(qAbs(headingChangeOver(sim, 30)) < 0.01);
    QVERIFY(qAbs(sim.status().bankDegrees) < 0.5);
    QVERIFY(qAbs(sim.status().altitudeFeet - 5000) < 5);
}

void TestFlightModel::headingHoldFlysTheMagneticHeading()
{
    FlightSimulation sim;
    // Loaded before the aircraft is placed, so that the flight has a real variation from the
    // start.
    sim.loadMagneticModel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
    flyLevel(sim, QStringLiteral("Learjet 45"), 9000, 0, 250);
    const double variation = sim.status().magneticVariation;
    QVERIFY(qAbs(variation) > 0.5); // central Europe: a few degrees east
    // The word in the map and the status are compared as whole degrees, which leaves room for the
    // rounding of the raw format.
    QCOMPARE(std::lround(magneticVariationFromRaw(read<qint32>(sim, MagneticVariation))),
             std::lround(variation));
    write<qint32>(sim, AutopilotHeading, autopilotHeadingToRaw(90));
    sim.runFor(60);
    // The variation is read again here because the aircraft has flown about 4 NM in that minute at
    // 250 knots. The true heading must be the magnetic target of 90 plus the local variation, east
    // counted positive.
    QVERIFY(qAbs(GeoMath::signedDifference(sim.status().trueHeading,
                                           90 + sim.status().magneticVariation)) < 0.05);
}

void TestFlightModel::altitudeHoldClimbsAndDescendsAtTheSetRate_data()
{
    // The column rate is what is written to the autopilot, expectedRate what the aircraft must do.
    // They differ where the sign, a zero or the aircraft's own limit comes in.
    QTest::addColumn<QString>("aircraft");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("expectedRate");
    QTest::newRow("climb 1000 fpm")
        << QStringLiteral("Cessna Skylane 182S") << 3000.0 << 5000.0 << 500 << 500.0;
    QTest::newRow("descent with a negative rate")
        << QStringLiteral("Boeing 737-400") << 12000.0 << 8000.0 << -1200 << -1200.0;
    // The direction comes from the target altitude: a rate of 1500 with a target 3000 feet lower
    // must give -1500.
    QTest::newRow("descent with a positive rate")
        << QStringLiteral("Boeing 737-400") << 12000.0 << 9000.0 << 1500 << -1500.0;
    QTest::newRow("rate 0 uses the autopilot's own")
        << QStringLiteral("Learjet 45") << 5000.0 << 8000.0 << 0 << 1800.0;
    // Its best climb of 1000 fpm at sea level, less on the way to its ceiling.
    QTest::newRow("climb limited by the aircraft")
        << QStringLiteral("Sopwith Camel") << 2000.0 << 4000.0 << 3000
        << 1000.0 * (1 - 2000.0 / 19000);
}

void TestFlightModel::altitudeHoldClimbsAndDescendsAtTheSetRate()
{
    QFETCH(QString, aircraft);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, rate);
    QFETCH(double, expectedRate);
    FlightSimulation sim;
    flyLevel(sim, aircraft, from, 180, AircraftTable::byTitle(aircraft)->cruiseKnots);
    // Replaces the three quarters power from flyLevel, so that the climbs are measured at full
    // throttle.
    setThrottles(sim, 1.0);
    sim.runFor(5);
    // Rate and altitude are both written before the next step, so the aircraft leaves its level
    // flight with the new rate already set.
    write<qint32>(sim, AutopilotVerticalSpeed, rate);
    write<qint32>(sim, AutopilotAltitude, autopilotAltitudeToRaw(to));
    sim.runFor(10);
    const double vertical = sim.status().verticalSpeedFeetPerMinute;
    // One percent of the rate, but at least 1 foot per minute: 5 for a rate of 500, about 8.9 for
    // the limited climb, whose expected rate is 1000 * (1 - 2000 / 19000) = 894.7.
    const double tolerance = std::max(1.0, qAbs(expectedRate) / 100);
    QVERIFY2(qAbs(vertical - expectedRate) < tolerance, qPrintable(QString::number(vertical)));
    const double before = sim.status().altitudeFeet;
    sim.runFor(30);
    // Thirty seconds are half a minute, so the altitude must change by half the rate: 250 feet at
    // 500 feet per minute, give or take 10. This ties the reported vertical speed to the real
    // movement.
    QVERIFY(qAbs((sim.status().altitudeFeet - before) - expectedRate / 2) < 2 * tolerance);
    // Time for the whole change of altitude, though 40 seconds of it are already flown, plus 40
    // more to level off. For 2000 feet at 500 feet per minute that is 240 + 40 = 280 seconds.
    const double minutes = qAbs(to - from) / qAbs(expectedRate);
    sim.runFor(minutes * 60 + 40);
    QVERIFY2(qAbs(sim.status().altitudeFeet - to) < 3,
             qPrintable(QString::number(sim.status().altitudeFeet)));
    QVERIFY(qAbs(sim.status().verticalSpeedFeetPerMinute) < 40);
    // Dividing the vertical speed word by 128 gives knots.
    QVERIFY(qAbs(read<qint32>(sim, VerticalSpeed)) < 60);
}

void TestFlightModel::elevatorTrimPitchesTheAircraft_data()
{
    QTest::addColumn<int>("trim");
    QTest::addColumn<int>("elevator");
    QTest::addColumn<int>("climbSign"); // against the same flight untrimmed
    QTest::newRow("nose up") << 8000 << 0 << 1;
    QTest::newRow("nose down") << -8000 << 0 << -1;
    // Equal and opposite words must cancel out, so this row expects the same vertical speed as the
    // untrimmed flight. It shows that trim and elevator act on the same scale.
    QTest::newRow("against the elevator") << -4000 << 4000 << 0;
}

void TestFlightModel::elevatorTrimPitchesTheAircraft()
{
    QFETCH(int, trim);
    QFETCH(int, elevator);
    QFETCH(int, climbSign);
    // Hand-flown (autopilot off) at cruise power, with and without the trim.
    const auto climbAfter = [&](qint16 trimWord, qint16 elevatorWord) {
        // A new simulation for each call, so the two flights start alike and differ only in the
        // two words written.
        FlightSimulation sim;
        flyLevel(sim, QStringLiteral("Cessna Skylane 182S"), 5000, 90, 120);
        // flyLevel has switched the altitude hold on, which would work against the trim.
        write<qint32>(sim, AutopilotMaster, 0);
        write<qint16>(sim, Elevator, elevatorWord);
        write<qint16>(sim, ElevatorTrim, trimWord);
        sim.runFor(20);
        return sim.status().verticalSpeedFeetPerMinute;
    };
    // The aircraft need not fly exactly level when left alone, so the trimmed flight is compared
    // with this one and not with zero.
    const double untrimmed = climbAfter(0, 0);
    const double trimmed = climbAfter(qint16(trim), qint16(elevator));
    // A sign of 0 asks for agreement within 1 foot per minute. Otherwise the product turns a
    // change in the expected direction positive, so -150 with sign -1 counts as 150 and passes the
    // limit of 100.
    if (climbSign == 0)
        QVERIFY2(qAbs(trimmed - untrimmed) < 1, qPrintable(QString::number(trimmed)));
    else
        QVERIFY2((trimmed - untrimmed) * climbSign > 100,
                 qPrintable(QStringLiteral("%1 against %2").arg(trimmed).arg(untrimmed)));
}

void TestFlightModel::fullThrottleTakesOffNearRotationSpeed_data()
{
    QTest::addColumn<QString>("aircraft");
    // The title serves both as the row's name and as the key for finding the aircraft, so it must
    // match the aircraft table exactly.
    for (const char *title :
         {"Cessna Skylane 182S", "Boeing 737-400", "Learjet 45", "Sopwith Camel"})
        QTest::newRow(title) << QString::fromLatin1(title);
}

void TestFlightModel::fullThrottleTakesOffNearRotationSpeed()
{
    QFETCH(QString, aircraft);
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(aircraft));
    // Runway end 0 is the western one, heading 090, with the full 10000 feet ahead.
    sim.placeOnRunway(0);
    QVERIFY(sim.status().onGround);
    QCOMPARE(sim.status().altitudeFeet, TestScenery::FieldElevation);
    write<qint32>(sim, ParkingBrake, 0);
    setThrottles(sim, 1.0);
    double liftOff = -1;
    // Steps singly to catch the speed at the very step that leaves the ground; runFor would go
    // past it. It gives up after 120 simulated seconds, and liftOff then stays -1 and fails the
    // check below.
    for (int step = 0; step < 120 * FlightSimulation::StepsPerSecond && liftOff < 0; ++step) {
        sim.step();
        if (!sim.status().onGround)
            liftOff = sim.status().airspeedKnots;
    }
    const double rotation = AircraftTable::byTitle(aircraft)->rotationKnots;
    QVERIFY2(liftOff >= rotation && liftOff < rotation + 2, qPrintable(QString::number(liftOff)));
    QVERIFY(!sim.status().crashed);
    sim.runFor(60);
    QVERIFY(sim.status().altitudeFeet > TestScenery::FieldElevation + 300);
    QVERIFY(sim.status().verticalSpeedFeetPerMinute > 200);
    // Clients read this word, so it has to agree with the status.
    QCOMPARE(read<quint16>(sim, OnGround), quint16(0));
}

void TestFlightModel::blockedRunwayEndsTheRollInACrash_data()
{
    // In spite of the column's name, a byte of 1 leaves crash detection on and 0 switches it off,
    // as the rows show.
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<quint8>("ignoreCrashesByte");
    QTest::addColumn<bool>("crashes");
    QTest::newRow("clear runway") << false << quint8(1) << false;
    QTest::newRow("blocked, detection on") << true << quint8(1) << true;
    QTest::newRow("blocked, detection off") << true << quint8(0) << false;
}

void TestFlightModel::blockedRunwayEndsTheRollInACrash()
{
    QFETCH(bool, blocked);
    QFETCH(quint8, ignoreCrashesByte);
    QFETCH(bool, crashes);
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(QStringLiteral("Cessna Skylane 182S")));
    sim.placeOnRunway(0);
    sim.setRunwaysBlocked(blocked);
    write<quint8>(sim, IgnoreCrashes, ignoreCrashesByte);
    write<qint32>(sim, ParkingBrake, 0);
    setThrottles(sim, 1.0);
    sim.runFor(60);
    QCOMPARE(sim.status().crashed, crashes);
    // One comparison covers both outcomes: after a minute at full throttle the aircraft is either
    // airborne or lying crashed on the runway.
    QCOMPARE(sim.status().onGround, crashes);
}

void TestFlightModel::helicopterHovers()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(QStringLiteral("Bell 206B JetRanger")));
    // 0.01 degrees is 0.6 NM north of the field, within the airport's plateau of 2 NM, so the
    // ground there is at 1400 feet. The height below is therefore taken from the reported ground
    // elevation and not from altitude alone.
    sim.placeAt(TestScenery::FieldLatitude + 0.01, TestScenery::FieldLongitude, 0, 0);
    write<qint32>(sim, ParkingBrake, 0);
    setThrottles(sim, 0.6);
    sim.runFor(20);
    QVERIFY(!sim.status().onGround);
    const double height = sim.status().altitudeFeet - sim.status().groundElevationFeet;
    QVERIFY(height > 50);
    // At 0.6 the helicopter climbs; at one half it must stop climbing and stand still in the air.
    setThrottles(sim, 0.5);
    sim.runFor(30);
    QVERIFY(qAbs(sim.status().verticalSpeedFeetPerMinute) < 1);
    QVERIFY(sim.status().airspeedKnots < 0.5);
    QVERIFY(!sim.status().onGround);
}

void TestFlightModel::sailplaneHasNoEngine()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(QStringLiteral("Schweizer 2-32 Sailplane")));
    QCOMPARE(read<qint32>(sim, EngineSelection), 0);
    sim.placeOnRunway(0);
    write<qint32>(sim, ParkingBrake, 0);
    setThrottles(sim, 1.0);
    sim.runFor(20);
    // Exactly zero: with the brake released and full throttle set, nothing may move an aircraft
    // without an engine.
    QCOMPARE(sim.status().airspeedKnots, 0.0);

    // Aloft it glides down, whatever the autopilot asks.
    flyLevel(sim, QStringLiteral("Schweizer 2-32 Sailplane"), 6000, 0, 55);
    // Asks for 2000 feet more, yet the aircraft must lose over 200 feet in a minute while keeping
    // its speed.
    write<qint32>(sim, AutopilotAltitude, autopilotAltitudeToRaw(8000));
    sim.runFor(60);
    QVERIFY(sim.status().altitudeFeet < 6000 - 200);
    QVERIFY(sim.status().airspeedKnots > 50);
}

// No aircraft is chosen here, so this runs with the simulation's default one.
void TestFlightModel::parkingBrakeHoldsTheAircraft()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    sim.placeOnRunway(0);
    // Placing the aircraft on a runway leaves the parking brake set, which is why the other tests
    // release it before they roll or fly.
    QVERIFY(sim.status().parkingBrake);
    setThrottles(sim, 1.0);
    sim.runFor(10);
    QCOMPARE(sim.status().airspeedKnots, 0.0);
    write<qint32>(sim, ParkingBrake, 0);
    sim.runFor(5);
    QVERIFY(sim.status().airspeedKnots > 5);
    // Power comes off first, so that the wheel brakes alone are tested against the remaining roll.
    setThrottles(sim, 0);
    write<qint16>(sim, LeftBrake, 15000);
    write<qint16>(sim, RightBrake, 15000);
    sim.runFor(10);
    QCOMPARE(sim.status().airspeedKnots, 0.0);
}

void TestFlightModel::landingSwitchLandsAndStops_data()
{
    QTest::addColumn<QString>("aircraft");
    // Distances count west and south of the threshold and height counts from the field, so 2500
    // means an altitude of 3900 feet.
    QTest::addColumn<double>("westNm"); // of runway 09's threshold
    QTest::addColumn<double>("southNm");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("height"); // above the field
    QTest::newRow("straight in from eight miles")
        << QStringLiteral("Cessna Skylane 182R RG") << 8.0 << 0.5 << 70.0 << 2500.0;
    // As the main program switches it: under three miles out, 3000 feet up.
    QTest::newRow("too high and close: joins further out")
        << QStringLiteral("Cessna Skylane 182R RG") << 2.5 << 0.0 << 90.0 << 3000.0;
    QTest::newRow("off to the side: joins the line")
        << QStringLiteral("Cessna Skylane 182S") << 3.0 << 2.5 << 40.0 << 1500.0;
    QTest::newRow("jet from ten miles")
        << QStringLiteral("Boeing 737-400") << 9.5 << 1.0 << 100.0 << 3000.0;
}

void TestFlightModel::landingSwitchLandsAndStops()
{
    QFETCH(QString, aircraft);
    QFETCH(double, westNm);
    QFETCH(double, southNm);
    QFETCH(double, heading);
    QFETCH(double, height);
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(aircraft));
    // A degree of longitude is shorter than one of latitude here: 8 NM west is about 0.196
    // degrees, while south one NM is simply a sixtieth of a degree.
    const double west = TestScenery::degreesEastFor(westNm * GeoMath::FeetPerNm);
    sim.placeAt(TestScenery::FieldLatitude - southNm / 60, TestScenery::FieldLongitude - west,
                TestScenery::FieldElevation + height, heading);
    write<qint32>(sim, ParkingBrake, 0);
    // Zeros raise the gear, so gearDown at the end proves that the landing lowered it by itself.
    writeBytes(sim, GearLever, QByteArray(6, 0));
    sim.setSpeed(AircraftTable::byTitle(aircraft)->approachKnots + 30);
    setThrottles(sim, 0.7);
    write<quint8>(sim, IgnoreCrashes, 1);
    sim.runFor(1);
    // The switch is thrown only after a second of flight, and two more seconds are given for the
    // landing to be taken up.
    write<quint8>(sim, LandingSwitch, 1);
    sim.runFor(2);
    QVERIFY(sim.status().landing);

    bool touchedDown = false;
    // Runs until the aircraft has touched down and stopped, for at most 1800 seconds. touchedDown
    // stays true once set, so a bounce does not undo it.
    for (int second = 0; second < 1800 && (!touchedDown || sim.status().airspeedKnots > 0);
         ++second) {
        sim.runFor(1);
        touchedDown = touchedDown || sim.status().onGround;
    }
    const FlightStatus status = sim.status();
    QVERIFY(!status.crashed);
    QVERIFY(status.onGround);
    QCOMPARE(status.airspeedKnots, 0.0);
    // When it has stopped, the landing must have ended itself and set the parking brake, without
    // any further writes from the client.
    QVERIFY(!status.landing);
    QVERIFY(status.parkingBrake);
    QVERIFY(status.gearDown);
    QCOMPARE(status.altitudeFeet, TestScenery::FieldElevation);
    // On runway 09's strip, near its line.
    const GeoMath::Offset offset = GeoMath::offsetBetween(
        TestScenery::FieldLatitude, TestScenery::FieldLongitude, status.latitude, status.longitude);
    // Measures from runway 09's threshold along its heading of 90. Within 30 feet of the centre
    // line is far stricter than the 100 feet to each side that count as runway.
    QVERIFY(qAbs(offset.across(90) * GeoMath::FeetPerNm) < 30);
    const double along = offset.along(90) * GeoMath::FeetPerNm;
    QVERIFY2(along > 0 && along < TestScenery::RunwayLength, qPrintable(QString::number(along)));
    // The suffix is needed because QCOMPARE wants both sides of one type and std::lround returns a
    // long.
    QCOMPARE(std::lround(GeoMath::normalized(status.trueHeading)), 90L);
    // Stays put.
    sim.runFor(30);
    QCOMPARE(sim.status().airspeedKnots, 0.0);
}

void TestFlightModel::landingSwitchWithoutRunwayAheadIsIgnored()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    // Flying away from the field: its runway ends lie behind.
    sim.placeAt(TestScenery::FieldLatitude, TestScenery::FieldLongitude - 0.05, 4000, 270);
    // The start is 0.05 degrees, about 2 NM, west of the threshold, so only the westward track
    // keeps the runway ends from being candidates.
    write<qint32>(sim, ParkingBrake, 0);
    sim.setSpeed(120);
    setThrottles(sim, 0.75);
    setAutopilot(sim, 270, 4000, 0);
    write<quint8>(sim, LandingSwitch, 1);
    sim.runFor(30);
    QVERIFY(!sim.status().landing);
    QVERIFY(!sim.status().onGround);
    // A refused switch must also leave the autopilot alone, which goes on holding 4000 feet.
    QVERIFY(qAbs(sim.status().altitudeFeet - 4000) < 5);
}

void TestFlightModel::touchdown_data()
{
    QTest::addColumn<bool>("onRunway");
    QTest::addColumn<double>("verticalSpeed"); // feet per minute, just above the ground
    QTest::addColumn<quint8>("ignoreCrashesByte");
    QTest::addColumn<bool>("crashes");
    QTest::newRow("hard, crashes detected") << true << -2000.0 << quint8(1) << true;
    QTest::newRow("hard, crashes ignored") << true << -2000.0 << quint8(0) << false;
    QTest::newRow("soft on the runway") << true << -300.0 << quint8(1) << false;
    QTest::newRow("soft off the runway") << false << -300.0 << quint8(1) << true;
    QTest::newRow("soft off the runway, ignored") << false << -300.0 << quint8(0) << false;
    // This row differs from the soft landing only in its name, which the test looks for to raise
    // the gear.
    QTest::newRow("soft with the gear up") << true << -300.0 << quint8(1) << true;
}

void TestFlightModel::touchdown()
{
    QFETCH(bool, onRunway);
    QFETCH(double, verticalSpeed);
    QFETCH(quint8, ignoreCrashesByte);
    QFETCH(bool, crashes);
    // Searches the row's name, so renaming that row would silently turn it into a landing with the
    // gear down.
    const bool gearUp = QByteArray(QTest::currentDataTag()).contains("gear up");
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(QStringLiteral("Cessna Skylane 182R RG")));
    // 0.01 degrees north is about 3650 feet, well outside the strip of 100 feet to each side, but
    // still on the airport's plateau, so the ground height is the same in both cases.
    const double latitude = TestScenery::FieldLatitude + (onRunway ? 0 : 0.01);
    // About 2500 feet past the threshold and 4 feet up, so there is strip both behind and ahead.
    sim.placeAt(latitude, TestScenery::FieldLongitude + 0.01, TestScenery::FieldElevation + 4, 90);
    QVERIFY(!sim.status().onGround);
    write<qint32>(sim, ParkingBrake, 0);
    write<quint8>(sim, IgnoreCrashes, ignoreCrashesByte);
    if (gearUp) {
        // Raise the gear in the air first; it takes a few seconds to fold.
        writeBytes(sim, GearLever, QByteArray(6, 0));
        // Moved up to 500 feet because the gear needs time in the air to fold; from 4 feet the
        // aircraft could touch down first. Afterwards it goes back to the starting point of the
        // other rows.
        sim.placeAt(latitude, TestScenery::FieldLongitude, TestScenery::FieldElevation + 500, 90);
        sim.setSpeed(100);
        sim.runFor(6);
        QCOMPARE(sim.status().gearPosition, 0.0);
        sim.placeAt(latitude, TestScenery::FieldLongitude + 0.01, TestScenery::FieldElevation + 4,
                    90);
    }
    sim.setSpeed(70);
    setThrottles(sim, 0.3);
    // Written last, after any second placement, so that all rows begin the descent from the same 4
    // feet. At 300 feet per minute, 5 feet a second, the ground is reached in under a second.
    write<qint32>(sim, VerticalSpeed, speedToRaw(knotsFromFeetPerMinute(verticalSpeed)));
    sim.runFor(10);
    QVERIFY(sim.status().onGround);
    QCOMPARE(sim.status().crashed, crashes);
    QCOMPARE(read<quint16>(sim, Crashed), quint16(crashes ? 1 : 0));
    if (crashes) {
        // A crashed aircraft stays where it is until it is moved by slewing.
        setThrottles(sim, 1);
        // With the brake off and full throttle, only the crash itself can be what holds the
        // aircraft.
        write<qint32>(sim, ParkingBrake, 0);
        sim.runFor(5);
        QCOMPARE(sim.status().airspeedKnots, 0.0);
        // Slewing on for a single step must be enough to clear the crash.
        write<quint8>(sim, Slew, 0xFF);
        sim.step();
        QVERIFY(!sim.status().crashed);
    }
}

void TestFlightModel::slewPlacesTheAircraftWithoutPhysics()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    sim.placeAt(TestScenery::FieldLatitude - 0.3, TestScenery::FieldLongitude, 6000, 0);
    // Gives the aircraft speed on purpose, so that the zero checked below shows that slewing
    // stopped it.
    sim.setSpeed(120);
    write<quint8>(sim, Slew, 0xFF);
    sim.runFor(1);
    QCOMPARE(sim.status().airspeedKnots, 0.0);

    // The runway placement's writes: heading, position, then the ground height.
    write<qint32>(sim, PlaneHeading, encodeHeading(90));
    // Each position goes out as two writes, each with its own notification, so between them the
    // map holds a new high half with an old low one. Only the value after the second write counts.
    writeSplit64(sim, PlaneLatitude, latitudeToRaw(TestScenery::FieldLatitude));
    writeSplit64(sim, PlaneLongitude, longitudeToRaw(TestScenery::FieldLongitude));
    writeSplit64(sim, PlaneAltitude, altitudeToRaw(3000));
    sim.runFor(2);
    // QCOMPARE allows doubles a relative difference of about 1e-12, so the position must pass
    // through the raw 64-bit format almost unchanged.
    QCOMPARE(sim.status().latitude, TestScenery::FieldLatitude);
    QCOMPARE(sim.status().longitude, TestScenery::FieldLongitude);
    QCOMPARE(sim.status().altitudeFeet, 3000.0);
    QCOMPARE(sim.status().trueHeading, 90.0);
    QVERIFY(!sim.status().onGround);
    // The ground word holds whole metres, so the height comes back rounded: 1400 feet are 426.72
    // m, stored as 427, which gives 1400.92 and rounds to 1401 feet.
    const double groundFeet = std::round(read<qint16>(sim, GroundAltitude) / 0.3048);
    QCOMPARE(groundFeet, std::round(std::lround(TestScenery::FieldElevation * 0.3048) / 0.3048));
    writeSplit64(sim, PlaneAltitude, altitudeToRaw(groundFeet));
    sim.step();
    // The altitude written is 1401 feet, one above the true ground, and must still count as
    // standing on it.
    QVERIFY(sim.status().onGround);
    write<quint8>(sim, Slew, 0);
    sim.runFor(5);
    QVERIFY(sim.status().onGround);
    QVERIFY(!sim.status().crashed);
    // With slewing off, the aircraft settles from the rounded 1401 feet to the exact field
    // elevation, without this counting as a crash.
    QCOMPARE(sim.status().altitudeFeet, TestScenery::FieldElevation);
    QCOMPARE(sim.status().latitude, TestScenery::FieldLatitude);
}

void TestFlightModel::pauseFreezesEverything()
{
    FlightSimulation sim;
    flyLevel(sim, QStringLiteral("Cessna Skylane 182S"), 4000, 0, 120);
    // Starts a turn, so that heading, bank and position are all changing when the pause comes.
    write<qint32>(sim, AutopilotHeading, autopilotHeadingToRaw(90));
    sim.runFor(5);
    write<qint32>(sim, Pause, 1);
    // This constructor copies the bytes; a view of the map would compare equal to itself whatever
    // happened.
    const QByteArray before(reinterpret_cast<const char *>(sim.map()), int(MapSize));
    sim.runFor(30);
    const QByteArray after(reinterpret_cast<const char *>(sim.map()), int(MapSize));
    // Compares the whole map, so a clock or any other word that ran on during the pause fails the
    // test too.
    QCOMPARE(after, before);
    write<qint32>(sim, Pause, 0);
    sim.runFor(1);
    // Decodes the latitude from the saved copy to show that the flight goes on once the pause
    // ends.
    QVERIFY(sim.status().latitude !=
            latitudeFromRaw(qFromLittleEndian<qint64>(before.constData() + PlaneLatitude)));
}

void TestFlightModel::speedSetting()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    sim.placeOnRunway(0);
    write<qint32>(sim, ParkingBrake, 0);
    sim.setSpeed(40);
    // The airspeed word counts 128 to the knot, so 40 knots are 5120. It is read before any step,
    // so setSpeed must update the map at once.
    QCOMPARE(read<qint32>(sim, IndicatedAirspeed), 40 * 128);
    sim.runFor(1);
    QVERIFY(sim.status().airspeedKnots > 38); // rolling on, slowing a little
    sim.setSpeed(0);
    sim.runFor(10);
    QCOMPARE(sim.status().airspeedKnots, 0.0);
    QCOMPARE(read<qint32>(sim, IndicatedAirspeed), 0);
}

void TestFlightModel::throttleAndFlapsSetTheSpeedWithALag()
{
    FlightSimulation sim;
    flyLevel(sim, QStringLiteral("Cessna Skylane 182S"), 5000, 90, 100);
    // Two minutes let the speed settle from the initial 100 knots, so that cruise is a steady
    // value to compare with.
    sim.runFor(120);
    const double cruise = sim.status().airspeedKnots;
    QVERIFY(qAbs(cruise - 140) < 10); // three quarters power
    setThrottles(sim, 1.0);
    sim.runFor(2);
    const double soon = sim.status().airspeedKnots;
    // Two seconds after the throttle change the speed must have begun to rise but not jumped,
    // while the minute that follows must bring more than 15 knots.
    QVERIFY(soon > cruise && soon < cruise + 10);
    sim.runFor(60);
    const double full = sim.status().airspeedKnots;
    QVERIFY(full > cruise + 15);
    write<qint16>(sim, FlapsLever, qint16(FlapsFull));
    sim.runFor(60);
    // The throttle stays full, so the loss of more than 10 knots comes from the flaps alone.
    QVERIFY(sim.status().airspeedKnots < full - 10);
    QCOMPARE(sim.status().flapsPosition, 1.0);
    QVERIFY(qAbs(sim.status().altitudeFeet - 5000) < 5); // the autopilot held it throughout
}

void TestFlightModel::clockRuns()
{
    FlightSimulation sim;
    // Two seconds before midnight, 86398 seconds into the day. Three seconds later the count would
    // be 86401 and must wrap to 1.
    sim.setClock(23 * 3600 + 59 * 60 + 58);
    sim.runFor(3);
    QCOMPARE(sim.status().secondsOfDay, 1);
    // The third byte of the clock holds the seconds, here of 00:00:01.
    QCOMPARE(read<quint8>(sim, Clock + 2), quint8(1));
    sim.setTimeAcceleration(4);
    // One second's worth of ticks at fourfold time must add four seconds, 1 + 4 = 5. This goes
    // through tick because the acceleration is what is tested here.
    for (int i = 0; i < FlightSimulation::StepsPerSecond; ++i)
        sim.tick();
    QCOMPARE(sim.status().secondsOfDay, 5);
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFlightModel)
#include "test_flightmodel.moc"
