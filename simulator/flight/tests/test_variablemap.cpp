// SPDX-License-Identifier: GPL-3.0-or-later
// The variable map: words written in the link's encodings read back as written
// and as the link converts them, and the words the model keeps.

#include "FlightSimulation.h"
#include "LinkWrites.h"
#include "MapLayout.h"
#include "TestScenery.h"

#include <QTest>

using namespace LinkWrites;
using namespace MapLayout;

// Checks the byte map two ways: the pure conversion functions against fixed numbers, and a
// FlightSimulation whose words are written and read as the link would do it. The data functions
// supply rows, and Qt Test runs the function of the same name without the suffix once for each
// row. A test that needs a simulation builds its own, so no written word carries over to another
// row. Some tests read straight after a write, others let simulated time pass first, and that
// difference is part of what they check.
class TestVariableMap : public QObject
{
    Q_OBJECT

private slots:
    void positionEncodingsMatchTheLink();
    void headingEncoding_data();
    void headingEncoding();
    void writtenWordsReadBack_data();
    void writtenWordsReadBack();
    void positionWritesTakeEffect();
    void keptWordsFollowTheModel();
    void clockWritesAreTakenWhenValid();
    void stopPlanePassesStopTheAircraft_data();
    void stopPlanePassesStopTheAircraft();
    void aircraftChangeUpdatesItsWords();
    void towerViewIsReadAsWritten_data();
    void towerViewIsReadAsWritten();
};

void TestVariableMap::positionEncodingsMatchTheLink()
{
    // The shift rounds towards minus infinity and the low half is an unsigned fraction, so a
    // negative angle has a high word one below its truncated value. Here the low half is
    // 1670265060 / 2^32 = 0.3889, and -3722874 + 0.3889 = -3722873.6111.
    const qint64 latitude = latitudeToRaw(-33.5);
    QCOMPARE(qint32(latitude >> 32), -3722874);
    QCOMPARE(quint32(latitude & 0xFFFFFFFF), 1670265060u);
    QVERIFY(qAbs(latitudeFromRaw(latitude) + 33.5) < 1e-12);

    // A full circle takes up all 2^64 values, so 90 degrees is 2^62 and 180 degrees would be 2^63,
    // one more than a qint64 holds. The conversion must therefore wrap +180 to the minimum and not
    // overflow.
    QCOMPARE(longitudeToRaw(-180), std::numeric_limits<qint64>::min());
    QCOMPARE(longitudeToRaw(180), std::numeric_limits<qint64>::min()); // the same meridian
    QCOMPARE(longitudeToRaw(-90), -(qint64(1) << 62));
    QCOMPARE(longitudeFromRaw(longitudeToRaw(123.25)), 123.25);

    // The altitude is in metres with 32 fraction bits: 1000 feet are 304.8 m, scaled by 2^32.
    QCOMPARE(altitudeToRaw(1000), qint64(std::llround(304.8 * 4294967296.0)));
    QVERIFY(qAbs(altitudeFromRaw(altitudeToRaw(1234.5)) - 1234.5) < 1e-9);

    // These autopilot scales are the link's own rounded factors: 90 * 182 = 16380, where 65536 /
    // 360 would give 16384, and 10000 * 19975.41 = 199754100.
    QCOMPARE(autopilotHeadingToRaw(90), 16380);
    QCOMPARE(autopilotAltitudeToRaw(10000), 199754100);
    // Variation is an unsigned 16-bit circle, read as negative in its upper part: 65000 stands for
    // 357.06 degrees, so -2.94. The way back rounds to whole steps (357 * 65536 / 360 = 64989.87,
    // stored as 64990), which is why the last check rounds before it compares.
    QCOMPARE(magneticVariationFromRaw(65000), 65000 * 360.0 / 65536 - 360);
    QCOMPARE(magneticVariationToRaw(-3), 64990); // 357 degrees
    QCOMPARE(std::lround(magneticVariationFromRaw(64990)), -3);
}

// The word holds the heading less one degree, in steps of 11927552 to the degree. Headings in the
// upper half circle have 360 taken off first, so 270 becomes 270 - 361 = -91 steps and still fits
// a signed word. 180.5 gives 179.5 * 11927552 = 2140995584, just under the qint32 limit, so it
// must not be turned negative. Zero becomes -1 step, which can only be read back as 360.
void TestVariableMap::headingEncoding_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<qint32>("raw");
    QTest::addColumn<double>("readBack"); // as the link reads the word
    QTest::newRow("90") << 90.0 << qint32(89 * 11927552) << 90.0;
    QTest::newRow("1") << 1.0 << qint32(0) << 1.0;
    QTest::newRow("180") << 180.0 << qint32(179 * 11927552) << 180.0;
    QTest::newRow("180.5 stays positive") << 180.5 << qint32(179.5 * 11927552) << 180.5;
    QTest::newRow("270") << 270.0 << qint32(-91 * 11927552) << 270.0;
    QTest::newRow("0 is 360") << 0.0 << qint32(-11927552) << 360.0;
}

void TestVariableMap::headingEncoding()
{
    QFETCH(double, heading);
    QFETCH(qint32, raw);
    QFETCH(double, readBack);
    QCOMPARE(encodeHeading(heading), raw);
    QCOMPARE(decodeHeading(raw), readBack);
}

// Each row: what the link writes (offset and bytes), what then stands at the
// offset, and that it stays after a step (the simulation is paused, so the
// model itself changes nothing).
void TestVariableMap::writtenWordsReadBack_data()
{
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<QByteArray>("bytes");
    const auto le32 = [](qint32 v) {
        QByteArray b(4, Qt::Uninitialized);
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le16 = [](qint16 v) {
        QByteArray b(2, Qt::Uninitialized);
        qToLittleEndian(v, b.data());
        return b;
    };
    // The literal is 89 * 11927552, the same word the heading encoding test expects for 90
    // degrees.
    QTest::newRow("heading 90") << quint32(PlaneHeading) << le32(1061552128);
    QTest::newRow("heading 270") << quint32(PlaneHeading) << le32(-91 * 11927552);
    QTest::newRow("bank") << quint32(PlaneBank) << le32(0);
    QTest::newRow("pitch") << quint32(PlanePitch) << le32(20000000);
    QTest::newRow("autopilot master") << quint32(AutopilotMaster) << le32(1);
    QTest::newRow("autopilot heading 90") << quint32(AutopilotHeading) << le32(16380);
    QTest::newRow("heading hold") << quint32(AutopilotHeadingHold) << QByteArray(1, 1);
    QTest::newRow("autopilot altitude 10000") << quint32(AutopilotAltitude) << le32(199754100);
    QTest::newRow("altitude hold") << quint32(AutopilotAltitudeHold) << QByteArray(1, 1);
    QTest::newRow("vertical speed -1200") << quint32(AutopilotVerticalSpeed) << le32(-1200);
    // All four throttle words are written although the test flies a twin, so the words of engines
    // 3 and 4 have to keep their bytes as well.
    for (int e = 1; e <= 4; ++e)
        QTest::addRow("throttle %d at half", e) << throttleOffset(e) << le16(8191);
    QTest::newRow("left brake full") << quint32(LeftBrake) << le16(15000);
    QTest::newRow("right brake full") << quint32(RightBrake) << le16(15000);
    QTest::newRow("parking brake set") << quint32(ParkingBrake) << le32(-1768503096);
    QTest::newRow("parking brake off") << quint32(ParkingBrake) << le32(0);
    QTest::newRow("gear up") << quint32(GearLever) << QByteArray(6, 0);
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // The six bytes are the little-endian words 16383, 0 and 16383.
    QTest::newRow("gear down") << quint32(GearLever) << QByteArray("\xff\x3f\x00\x00\xff\x3f", 6);
    QTest::newRow("flaps 6141") << quint32(FlapsLever) << le16(6141);
    QTest::newRow("aileron") << quint32(Aileron) << le16(500);
    QTest::newRow("elevator") << quint32(Elevator) << le16(500);
    QTest::newRow("rudder") << quint32(Rudder) << le16(-300);
    QTest::newRow("trim") << quint32(ElevatorTrim) << le16(0);
    QTest::newRow("slew") << quint32(Slew) << QByteArray(1, char(0xFF));
    QTest::newRow("ignore crashes") << quint32(IgnoreCrashes) << QByteArray(1, 0);
    QTest::newRow("landing switch") << quint32(LandingSwitch) << QByteArray(1, 1);
    QTest::newRow("lights") << quint32(InstrumentLights) << QByteArray(1, 1);
    QTest::newRow("strobe") << quint32(Strobe) << QByteArray(1, 1);
    QTest::newRow("clock 14/05/09") << quint32(Clock) << QByteArray("\x0e\x05\x09", 3);
    QTest::newRow("engine selection") << quint32(EngineSelection) << le32(3);
    QTest::newRow("tower latitude high word") << quint32(TowerLatitude + 4) << le16(-3);
    // 49152 * 360 / 65536 = 270 degrees. The value is above the qint16 range, so the cast keeps
    // its bits and makes it -16384.
    QTest::newRow("tower longitude word 270") << quint32(TowerLongitude + 4) << le16(qint16(49152));
    QTest::newRow("tower altitude 1000") << quint32(TowerAltitude) << le32(19975000);
}

void TestVariableMap::writtenWordsReadBack()
{
    QFETCH(quint32, offset);
    QFETCH(QByteArray, bytes);
    FlightSimulation sim;
    sim.setAircraft(QStringLiteral("Boeing 737-400")); // retractable gear, two engines
    // The pause has to come before the row's bytes. In a running simulation the step below could
    // move the heading, bank, pitch or clock, and the second comparison would fail for a correct
    // write.
    write<qint32>(sim, Pause, 1);
    writeBytes(sim, offset, bytes);
    // The QByteArray copies the bytes out of the map, so the later step cannot change what is
    // compared here. Comparing hex text makes a failing row show its bytes readably.
    const QByteArray now(reinterpret_cast<const char *>(sim.map()) + offset, bytes.size());
    QCOMPARE(now.toHex(), bytes.toHex());
    sim.step();
    const QByteArray later(reinterpret_cast<const char *>(sim.map()) + offset, bytes.size());
    QCOMPARE(later.toHex(), bytes.toHex());
}

void TestVariableMap::positionWritesTakeEffect()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    // Slew is switched on before the position is written, so the aircraft stays where it is put
    // during the second that follows. The exact comparisons of the raw words depend on that.
    write<quint8>(sim, Slew, 0xFF);
    writeSplit64(sim, PlaneLatitude, latitudeToRaw(-33.5));
    writeSplit64(sim, PlaneLongitude, longitudeToRaw(151.25));
    writeSplit64(sim, PlaneAltitude, altitudeToRaw(2500));
    sim.runFor(1);
    QCOMPARE(read<qint64>(sim, PlaneLatitude), latitudeToRaw(-33.5));
    QCOMPARE(read<qint64>(sim, PlaneLongitude), longitudeToRaw(151.25));
    QCOMPARE(read<qint64>(sim, PlaneAltitude), altitudeToRaw(2500));
    QVERIFY(qAbs(sim.status().latitude + 33.5) < 1e-9);
    QCOMPARE(read<quint16>(sim, OnGround), quint16(0));
}

void TestVariableMap::keptWordsFollowTheModel()
{
    FlightSimulation sim;
    sim.setScenery(TestScenery::make());
    // The test runway is expected at 1400 feet, which is 426.72 m and so 427 in the word, and its
    // heading at exactly 90.
    sim.placeOnRunway(0);
    // Ground elevation in whole metres; the link reads it back in feet.
    QCOMPARE(read<qint16>(sim, GroundAltitude), qint16(std::lround(1400 * 0.3048)));
    QCOMPARE(read<quint16>(sim, OnGround), quint16(1));
    QCOMPARE(decodeHeading(read<qint32>(sim, PlaneHeading)), 90.0);
    sim.setSpeed(100);
    // The two speed words have different scales: at 100 knots the indicated airspeed is 100 * 128
    // = 12800 and the speed word 100 * 32 = 3200. No step is run, so setSpeed itself has to
    // refresh both of them and the overspeed flag.
    QCOMPARE(read<qint32>(sim, IndicatedAirspeed), 100 * 128);
    QCOMPARE(read<quint16>(sim, SpeedWord), quint16(3200));
    QCOMPARE(read<quint8>(sim, Overspeed), quint8(0));
    sim.setSpeed(200); // the Cessna's never-exceed speed is 175 knots
    QCOMPARE(read<quint8>(sim, Overspeed), quint8(1));
    // Writes into words the model works out are put back at once.
    write<qint16>(sim, GroundAltitude, 0);
    QCOMPARE(read<qint16>(sim, GroundAltitude), qint16(std::lround(1400 * 0.3048)));
}

void TestVariableMap::clockWritesAreTakenWhenValid()
{
    FlightSimulation sim;
    sim.setClock(10 * 3600);
    // The bytes are hour, minute and second: 0x0e is 14, so the clock jumps from 10:00:00 to
    // 14:05:09 and shows 14:05:11 two seconds later.
    writeBytes(sim, Clock, QByteArray("\x0e\x05\x09", 3));
    sim.runFor(2);
    QCOMPARE(read<quint8>(sim, Clock), quint8(14));
    QCOMPARE(read<quint8>(sim, Clock + 1), quint8(5));
    QCOMPARE(read<quint8>(sim, Clock + 2), quint8(11));
    // The three bytes are refused as a whole. The minute and second written here are valid zeros,
    // yet the time must still be 14:05:11, not 14:00:00, and the hour byte must show 14 again.
    writeBytes(sim, Clock, QByteArray("\x19\x00\x00", 3)); // 25 o'clock is refused
    QCOMPARE(read<quint8>(sim, Clock), quint8(14));
    QCOMPARE(sim.status().secondsOfDay, 14 * 3600 + 5 * 60 + 11);
}

// The link's stop operation: read the engine selection, then twenty passes of
// reading the speed word and writing -20 times it into the selected engines.
void TestVariableMap::stopPlanePassesStopTheAircraft_data()
{
    QTest::addColumn<QString>("aircraft");
    QTest::addColumn<bool>("stops");
    QTest::newRow("single engine") << QStringLiteral("Cessna Skylane 182S") << true;
    QTest::newRow("twin engine") << QStringLiteral("Boeing 737-400") << true;
    QTest::newRow("sailplane has no engine to select")
        << QStringLiteral("Schweizer 2-32 Sailplane") << false;
}

void TestVariableMap::stopPlanePassesStopTheAircraft()
{
    QFETCH(QString, aircraft);
    QFETCH(bool, stops);
    FlightSimulation sim;
    QVERIFY(sim.setAircraft(aircraft));
    sim.setSpeed(60);
    // Only the selections 1 and 3 are turned into engines. The sailplane's gives an empty list, so
    // nothing is written in any pass and its speed has to stay above zero.
    const qint32 selection = read<qint32>(sim, EngineSelection);
    const QList<int> engines = selection == 1   ? QList<int>{1}
                               : selection == 3 ? QList<int>{1, 2}
                                                : QList<int>{};
    // No simulated time passes in the loop, so the writes alone must stop the aircraft. The speed
    // word is read again in each pass, which makes the impulse shrink with the speed. At 60 knots
    // and 32 units to the knot it is 1920, so v is -38400, and a twin gets twice that, -76800, in
    // each engine. The quint16 is promoted to int before the multiplication, so the product does
    // not wrap.
    for (int pass = 0; pass < 20; ++pass) {
        const quint16 w = read<quint16>(sim, SpeedWord);
        const qint32 v = -20 * w;
        for (int e : engines)
            write<qint32>(sim, engineImpulseOffset(e), qint32(engines.size()) * v);
    }
    QCOMPARE(sim.status().airspeedKnots == 0, stops);
    QCOMPARE(read<qint32>(sim, IndicatedAirspeed) == 0, stops);
}

void TestVariableMap::aircraftChangeUpdatesItsWords()
{
    FlightSimulation sim;
    const qint32 before = read<qint32>(sim, AircraftWord);
    // Titles are matched with their case: the same name with a capital B is accepted in other
    // tests. A refused title must leave the aircraft word as it was.
    QVERIFY(!sim.setAircraft(QStringLiteral("boeing 737-400")));
    QCOMPARE(read<qint32>(sim, AircraftWord), before);
    QVERIFY(sim.setAircraft(QStringLiteral("Learjet 45")));
    QVERIFY(read<qint32>(sim, AircraftWord) != before);
    QCOMPARE(read<qint32>(sim, EngineSelection), 3);
    // The word drops to 0 with the change and is 1 again after five simulated seconds, so a reader
    // has time to notice the new aircraft.
    QCOMPARE(read<quint16>(sim, NewPlane), quint16(0));
    sim.runFor(5);
    QCOMPARE(read<quint16>(sim, NewPlane), quint16(1));
    QCOMPARE(AircraftTable::titles().size(), 8);
}

void TestVariableMap::towerViewIsReadAsWritten_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("altitude");
    QTest::newRow("north east") << 47.5 << 8.25 << 1000;
    QTest::newRow("south west") << -33.946 << -70.7583 << 2155;
    QTest::newRow("west of the meridian") << 51.47 << -0.4619 << 80;
}

// The tower view as the link writes it: a 16-bit high word first, then the low
// 32 bits, for each angle; the altitude as feet times 19975.
void TestVariableMap::towerViewIsReadAsWritten()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, altitude);
    FlightSimulation sim;

    // The angle is split into a floored 16-bit step count and a signed low word. For 8.25 degrees
    // there are 1501.8667 steps: the high word is 1501 and the fraction 0.8667 becomes -0.1333, or
    // -572662306. The high word is not raised to make up for it, so the reader must take the low
    // word's bits as unsigned, 3722304990, to get 0.8667 back.
    const double east = longitude < 0 ? longitude + 360 : longitude;
    const double steps = east * 65536 / 360;
    double fraction = steps - std::floor(steps);
    if (fraction > 0.5)
        fraction -= 1;
    write<quint16>(sim, TowerLongitude + 4, quint16(std::floor(steps)));
    write<qint32>(sim, TowerLongitude, qint32(std::nearbyint(fraction * 4294967296.0)));

    // Latitude follows the same scheme with a signed high word. For -33.946 the scaled value is
    // about -57.56 * 2^32, so the floor gives -58 and the low word is a positive 1877616955. For
    // 47.5 the high word is 80 and the low part 2347590547.5 is above the qint32 range, so 2^32 is
    // taken off.
    const double a = latitude * 7283052089.0;
    const double high = std::floor(a / 4294967296.0);
    double low = a - high * 4294967296.0;
    if (low > 2147483647)
        low -= 4294967296.0;
    write<qint16>(sim, TowerLatitude + 4, qint16(qint64(high) & 0xFFFF));
    write<qint32>(sim, TowerLatitude, qint32(std::nearbyint(low)));
    write<qint32>(sim, TowerAltitude, qint32(std::nearbyint(altitude * 19975.0)));

    const FlightStatus status = sim.status();
    // One unit of the low latitude word is 1 / 7283052089 degree, about 1.4e-10, so rounding stays
    // well inside the tolerance.
    QVERIFY2(qAbs(status.towerLatitude - latitude) < 1e-9,
             qPrintable(QString::number(status.towerLatitude, 'g', 12)));
    QVERIFY2(qAbs(status.towerLongitude - longitude) < 1e-6,
             qPrintable(QString::number(status.towerLongitude, 'g', 12)));
    QCOMPARE(status.towerAltitudeFeet, double(altitude));
}

QTEST_GUILESS_MAIN(TestVariableMap)
#include "test_variablemap.moc"
