// SPDX-License-Identifier: GPL-3.0-or-later
// The main program's procedures flown against the model word for word: the
// runway placement through slew and the automatic takeoff's one-second ticks.

#include "FlightSimulation.h"
#include "LinkWrites.h"
#include "TestScenery.h"

#include <QTest>

#include <cmath>

using namespace LinkWrites;
using namespace MapLayout;

namespace {

// The link's conversions of the properties the procedures use.
qint32 headingWord(double h)
{
    // One degree comes off before scaling, and headings above 180 go to the negative half of the
    // signed word: 90 becomes 89 * 11927552 = 1061552128, and 270 becomes -91 * 11927552 =
    // -1085407232.
    const double raw = h > 180 ? -(360 - (h - 1)) * 11927552.0 : (h - 1) * 11927552.0;
    return qint32(std::nearbyint(raw));
}

qint16 percentWord(int percent, int full)
{
    // The formula divides by percent, so zero is answered apart. The cast drops the fraction: with
    // a full value of 16383, 100 gives 16383 and 50 gives 8191.
    return percent == 0 ? 0 : qint16(full / float(100.0f / float(percent)));
}

void setGear(FlightSimulation &sim, bool down)
{
    // The explicit length of 6 matters: the constant holds zero bytes, and a QByteArray built from
    // the bare pointer would stop at the first of them.
    writeBytes(sim, GearLever, down ? QByteArray("\xff\x3f\x00\x00\xff\x3f", 6) : QByteArray(6, 0));
}

bool gearDown(FlightSimulation &sim)
{
    // Just this exact value counts as down; a lever part way reads as not down, and placeOnRunway
    // then writes it again.
    return read<qint32>(sim, GearLever) == 16383;
}

double groundFeet(FlightSimulation &sim)
{
    // The word holds whole metres, so feet come out coarse: 427 gives 1400.92 after rounding to
    // hundredths and 1401 after rounding to whole feet.
    return std::nearbyint(std::round(read<qint16>(sim, GroundAltitude) / 0.3048 * 100) / 100);
}

double planeAltitudeFeet(FlightSimulation &sim)
{
    return std::nearbyint(altitudeFromRaw(read<qint64>(sim, PlaneAltitude)));
}

double ias(FlightSimulation &sim)
{
    // The raw word counts 128ths of a knot, so 19200 reads as 150.
    return read<qint32>(sim, IndicatedAirspeed) / 128.0;
}

// Going to the departure runway, with the placement's steps in order.
void placeOnRunway(FlightSimulation &sim, const SceneryRunway &runway)
{
    write<quint8>(sim, LandingSwitch, 0);
    write<quint8>(sim, IgnoreCrashes, 0);
    write<quint8>(sim, AutopilotAltitudeHold, 0);
    write<qint32>(sim, AutopilotVerticalSpeed, 0);
    write<quint8>(sim, AutopilotHeadingHold, 0);
    write<qint32>(sim, AutopilotMaster, 0);
    for (int e = 1; e <= 4; ++e)
        write<qint16>(sim, throttleOffset(e), 0);
    write<qint32>(sim, Pause, 1);
    write<quint8>(sim, Slew, 0);
    if (ias(sim) > 5)
        sim.setSpeed(0); // the speed dialog
    write<quint8>(sim, Slew, 0xFF);
    write<qint32>(sim, Pause, 0);
    sim.runFor(0.2);
    for (quint32 word : {quint32(Aileron), quint32(Elevator), quint32(ElevatorTrim)})
        write<qint16>(sim, word, 0);
    write<qint32>(sim, PlaneBank, 0);
    write<qint32>(sim, PlanePitch, 0);
    write<qint16>(sim, FlapsLever, 0);
    write<qint32>(sim, ParkingBrake, ParkingBrakeSet);
    if (!gearDown(sim))
        setGear(sim, true);
    write<qint32>(sim, PlaneHeading, headingWord(runway.trueHeading));
    writeSplit64(sim, PlaneLatitude, latitudeToRaw(runway.latitude));
    writeSplit64(sim, PlaneLongitude, longitudeToRaw(runway.longitude));
    // The runway's listed elevation is a first height; the loop below replaces it with the ground
    // the simulation reports at the new position.
    writeSplit64(sim, PlaneAltitude, altitudeToRaw(runway.elevationFeet));
    sim.runFor(0.2);
    // At most five tries, ending as soon as the altitude read back is within 20 feet of the
    // ground. Five misses are not reported here; the caller's checks of altitude and ground
    // contact have to show them.
    for (int pass = 0; pass < 5; ++pass) {
        const double ground = groundFeet(sim);
        writeSplit64(sim, PlaneAltitude, altitudeToRaw(ground));
        if (std::abs(planeAltitudeFeet(sim) - ground) <= 20)
            break;
    }
    // Slew ends while the pause is still off, so 0.2 seconds pass without slew before the final
    // pause, which the caller checks for.
    write<quint8>(sim, Slew, 0);
    sim.runFor(0.2);
    write<qint32>(sim, Pause, 1);
}

enum class TakeoffEnd
{
    Running,
    Complete,
    Crashed
};

// One tick of the automatic takeoff's one-second timer.
TakeoffEnd takeoffTick(FlightSimulation &sim)
{
    write<quint8>(sim, AutopilotHeadingHold, 0);
    write<qint32>(sim, AutopilotMaster, 1);
    if (read<quint16>(sim, Crashed) == 1)
        return TakeoffEnd::Crashed;
    // The flaps branch does not repeat on the roll: once the lever reads 8192, the next tick on
    // the ground takes the other branch and asks for 300 instead of 800.
    if (read<quint16>(sim, OnGround) == 1) {
        if (ias(sim) > 70 && read<qint16>(sim, FlapsLever) != 8192) {
            write<qint16>(sim, FlapsLever, 8192);
            write<qint32>(sim, AutopilotVerticalSpeed, 800);
        } else {
            write<qint32>(sim, AutopilotVerticalSpeed, 300);
        }
        write<quint8>(sim, AutopilotAltitudeHold, 1);
        return TakeoffEnd::Running;
    }
    const double speed = ias(sim);
    // At exactly 150 knots the last vertical speed stays in force. Otherwise 90 knots asks for
    // 800, 120 for 1200 and 160 for 1500.
    if (speed != 150) {
        write<qint32>(sim, AutopilotVerticalSpeed, speed < 100 ? 800 : speed < 150 ? 1200 : 1500);
        write<quint8>(sim, AutopilotAltitudeHold, 1);
    }
    // The target is set anew from the ground below at each airborne tick. Over ground at 1400 feet
    // it is 3400; flaps come up above 1450, the gear above 1900, and the takeoff ends above 3300,
    // 100 feet short of the target.
    write<qint32>(sim, AutopilotAltitude, autopilotAltitudeToRaw(groundFeet(sim) + 2000));
    if (planeAltitudeFeet(sim) > groundFeet(sim) + 500 && gearDown(sim))
        setGear(sim, false);
    if (planeAltitudeFeet(sim) > groundFeet(sim) + 50 && read<qint16>(sim, FlapsLever) != 0)
        write<qint16>(sim, FlapsLever, 0);
    // Tested after gear and flaps, so the completing tick has already dealt with both, even if the
    // climb passed several of these heights within one second.
    if (planeAltitudeFeet(sim) > groundFeet(sim) + 1900) {
        write<qint32>(sim, AutopilotVerticalSpeed, 0);
        write<quint8>(sim, AutopilotAltitudeHold, 0);
        return TakeoffEnd::Complete;
    }
    return TakeoffEnd::Running;
}

} // namespace

class TestProcedures : public QObject
{
    Q_OBJECT

private slots:
    void placementThenAutomaticTakeoff_data();
    void placementThenAutomaticTakeoff();
};

void TestProcedures::placementThenAutomaticTakeoff_data()
{
    QTest::addColumn<QString>("aircraft");
    QTest::addColumn<bool>("flapsOnTheRoll"); // still rolling above 70 knots
    QTest::newRow("Cessna RG") << QStringLiteral("Cessna Skylane 182R RG") << false;
    QTest::newRow("Boeing") << QStringLiteral("Boeing 737-400") << true;
    QTest::newRow("Learjet") << QStringLiteral("Learjet 45") << true;
}

void TestProcedures::placementThenAutomaticTakeoff()
{
    QFETCH(QString, aircraft);
    QFETCH(bool, flapsOnTheRoll);
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    QVERIFY(sim.setAircraft(aircraft));
    // Somewhere else, flying, with the gear up.
    sim.placeAt(TestScenery::FieldLatitude + 0.2, TestScenery::FieldLongitude, 5000, 200);
    sim.setSpeed(150);
    setGear(sim, false);
    sim.runFor(10);

    placeOnRunway(sim, sim.scenery().runways()[0]);
    FlightStatus status = sim.status();
    QVERIFY(status.paused);
    QVERIFY(status.onGround);
    QVERIFY(!status.crashed);
    // QCOMPARE on doubles allows a tiny relative difference, which against 0.0 leaves no slack:
    // the aircraft must be fully stopped.
    QCOMPARE(status.airspeedKnots, 0.0);
    QCOMPARE(status.altitudeFeet, TestScenery::FieldElevation);
    QCOMPARE(status.trueHeading, 90.0);
    QVERIFY(status.gearDown);

    // The pilot resumes, then starts the takeoff from a standstill.
    write<qint32>(sim, Pause, 0);
    write<quint8>(sim, IgnoreCrashes, 1); // stricter than the program: any crash shows
    setGear(sim, true);
    write<qint32>(sim, ParkingBrake, 0);
    write<qint16>(sim, LeftBrake, 0);
    write<qint16>(sim, RightBrake, 0);
    // The ticks write neither the elevator nor the throttles, so these inputs are given once for
    // the whole takeoff.
    write<qint16>(sim, Elevator, 500);
    for (int e = 1; e <= 4; ++e)
        write<qint16>(sim, throttleOffset(e), percentWord(100, 16383));

    TakeoffEnd end = TakeoffEnd::Running;
    bool flapsSet = false;
    int seconds = 0;
    // The limit of 600 ends a takeoff that never completes; end is then still Running and the
    // comparison below fails instead of the test hanging. Time runs before each tick, so the first
    // one sees a second of roll.
    for (; seconds < 600 && end == TakeoffEnd::Running; ++seconds) {
        sim.runFor(1);
        end = takeoffTick(sim);
        // Once true it stays true, because the ticks raise the flaps again after liftoff. An
        // aircraft that leaves the ground before a tick sees more than 70 knots, as the Cessna row
        // expects, keeps it false.
        flapsSet = flapsSet || (read<qint16>(sim, FlapsLever) == 8192 && sim.status().onGround);
    }
    QCOMPARE(end, TakeoffEnd::Complete);
    QCOMPARE(flapsSet, flapsOnTheRoll);
    status = sim.status();
    QVERIFY(status.altitudeFeet > status.groundElevationFeet + 1900);
    QVERIFY(!status.gearDown);
    QCOMPARE(status.flapsLever, 0.0);
    QVERIFY2(seconds < 240, qPrintable(QString::number(seconds)));
    // Rounding accepts from 89.5 to just under 90.5 degrees, since the heading may drift a little
    // with heading hold off. lround returns long, hence 90L: QCOMPARE wants both sides of one
    // type.
    QCOMPARE(std::lround(status.trueHeading), 90L);
}

QTEST_GUILESS_MAIN(TestProcedures)
#include "test_procedures.moc"
