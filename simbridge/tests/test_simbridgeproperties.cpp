// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl's properties against the in-memory simulator: the words each
// set writes, the values each get makes of a word, the ranges, the refusals and
// stopping the aircraft.

#include "FakeComms.h"
#include "LinkConversions.h"
#include "SimbridgeControl.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

// Builds the expected memory image of a number, lowest byte first. Negative values come out in
// two's complement: -700 in four bytes is 44 fd ff ff. Bits above the given width are dropped, so
// the caller must choose a width that holds the value.
QByteArray littleEndian(qint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Saving reads the stored copies and not the simulator, so this shows them even while the link is
// open, when a get would return the simulator's word. It also reaches properties whose get is
// refused.
QVariantMap savedCopies(const SimbridgeControl &control)
{
    PropertyBag bag;
    control.writeProperties(bag);
    return bag.values();
}

// Fills the bytes a write should replace, so that a written 0 shows.
void paint(FakeComms &comms, qint32 offset, int count)
{
    comms.setBytes(offset, QByteArray(count, char(0xAA)));
}

} // namespace

class TestSimbridgeProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unconnectedGetsReturnStoredCopies_data();
    void unconnectedGetsReturnStoredCopies();
    void connectedSetWritesWord_data();
    void connectedSetWritesWord();
    void connectedGetConvertsWord_data();
    void connectedGetConvertsWord();
    void everyHeadingIsSettable();
    void throttleWritesLeverAndKeepsRawCopy();
    void throttleEngineOutsideRangeRefusedAtOnce_data();
    void throttleEngineOutsideRangeRefusedAtOnce();
    void outOfRangeSetIgnored_data();
    void outOfRangeSetIgnored();
    void refusedAccess_data();
    void refusedAccess();
    void impossibleClockStoredButNotWritten();
    void overflowRaisedBeforeAnythingIsWritten_data();
    void overflowRaisedBeforeAnythingIsWritten();
    void magneticVariationReadWhileSimulatorWorking();
    void stopPlaneWritesSelectedEngines_data();
    void stopPlaneWritesSelectedEngines();
    void stopPlaneOverflowOnFastSpeedWord();
    void failingLibraryNeverFreezesTheCaller();
};

// Without a link, values are kept as given, with no conversion and no check against the
// simulator's limits: a tower longitude of 500 and the clock 25/61/00 both come back unchanged.
void TestSimbridgeProperties::unconnectedGetsReturnStoredCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    const QList<std::pair<const char *, QVariant>> rows = {
        {"FS98PlaneLatitude", -33.5},
        {"FS98PlaneLongitude", 180.0},
        {"FS98PlaneAltitude", 1200},
        {"FS98PlaneHeading", 0.0},
        {"FS98Throttle", 50},
        {"FS98PlaneBank", -20},
        {"FS98PlanePitch", 5},
        {"FS98PlaneTrim", -163},
        {"FS98LeftBrake", 100},
        {"FS98RightBrake", 40},
        {"FS98ParkingBrake", true},
        {"FS98GearPosition", 1},
        {"FS98AileronPosition", 164},
        {"FS98ElevatorPosition", -3},
        {"FS98RudderPosition", 7},
        {"FS98FlapsPosition", 8192},
        {"FS98Planevertspeed", -500.25},
        {"FS98InstuLightson", true},
        {"FS98Strobeon", true},
        {"FS98Landme", true},
        {"FS98IgnoreCrashes", 256},
        {"FS98Pause", true},
        {"FS98Slew", true},
        {"FS98Clock", QStringLiteral("25/61/00")},
        {"FS98APMaster", true},
        {"FS98APHeading", 90.5f},
        {"FS98APHeadingHold", true},
        {"FS98APAltitude", 10000.0},
        {"FS98APAltitudeHold", true},
        {"FS98APVerticalSpeed", -700.0f},
        {"FS98CTLongitude", 500.0},
        {"FS98CTLatitude", -12.0},
        {"FS98CTAltitude", 900},
    };
    for (const auto &[name, value] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << value;
}

void TestSimbridgeProperties::unconnectedGetsReturnStoredCopies()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    FakeLink fake;
    SimbridgeControl control;
    // The tower-view properties can be read back only while a form is edited.
    control.setDesignMode(name.startsWith(QStringLiteral("FS98CT")));
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    QVERIFY(control.setProperty(name.toLatin1(), value));
    // A stored set counts as a change, so the host is told exactly once, with the name of the
    // property.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), name);
    // Compared as text because the property may use a different numeric type than the row.
    QCOMPARE(control.property(name.toLatin1()).toString(), value.toString());
    QCOMPARE(control.lastError(), 0);
    // Storing and reading back must work without touching the library at all.
    QCOMPARE(fake.comms->totalCalls(), 0);
}

// Each row gives a value and the exact bytes it must leave at an offset. The length of the
// expected bytes also decides how much memory is painted beforehand and compared afterwards.
void TestSimbridgeProperties::connectedSetWritesWord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<QByteArray>("written");
    const auto row = [](const char *label, const char *name, QVariant value, qint32 offset,
                        QByteArray written) {
        QTest::newRow(label) << QString::fromLatin1(name) << value << offset << written;
    };
    // The heading word counts from 1 degree in steps of 11927552: (90 - 1) * 11927552 =
    // 1061552128. Heading 0 is therefore one step below zero, and 360 must give the same word as
    // 0.
    row("heading 90", "FS98PlaneHeading", 90.0, 0x580, littleEndian(1061552128, 4));
    row("heading 0", "FS98PlaneHeading", 0.0, 0x580, littleEndian(-11927552, 4));
    row("heading 1", "FS98PlaneHeading", 1.0, 0x580, littleEndian(0, 4));
    // The last whole degree counted forward: 179 * 11927552 = 2135031808 still fits a signed
    // 32-bit word.
    row("heading 180", "FS98PlaneHeading", 180.0, 0x580, littleEndian(179LL * 11927552, 4));
    row("heading 360", "FS98PlaneHeading", 360.0, 0x580, littleEndian(-11927552, 4));
    // Just above 180 the backward count would leave the word: the forward one is written.
    row("heading 180.5", "FS98PlaneHeading", 180.5, 0x580, littleEndian(2140995584, 4));
    // 181 has to be counted backward: 181 - 361 = -180 steps, or -2146959360, fits, while 180
    // steps forward would be too large by 2147483647 at most.
    row("heading 181", "FS98PlaneHeading", 181.0, 0x580, littleEndian(-180LL * 11927552, 4));
    // Ten million to the degree. 214 is the last whole degree that fits, as 215 would need
    // 2150000000, more than the 2147483647 a signed word can hold.
    row("bank -214", "FS98PlaneBank", -214, 0x57C, littleEndian(-2140000000, 4));
    row("pitch 106", "FS98PlanePitch", 106, 0x578, littleEndian(1060000000, 4));
    // 150 to the percent, so 100 gives 15000 and 50 gives 7500.
    row("left brake 100", "FS98LeftBrake", 100, 0xBC4, littleEndian(15000, 2));
    row("left brake 0", "FS98LeftBrake", 0, 0xBC4, littleEndian(0, 2));
    row("right brake 100", "FS98RightBrake", 100, 0xBC6, littleEndian(15000, 2));
    row("right brake 50", "FS98RightBrake", 50, 0xBC6, littleEndian(7500, 2));
    // Read as one signed little-endian word these bytes are negative, and the get takes a negative
    // word as set.
    row("parking brake on", "FS98ParkingBrake", true, 0xBC8, QByteArray::fromHex("c8c89696"));
    row("parking brake off", "FS98ParkingBrake", false, 0xBC8, littleEndian(0, 4));
    // Six bytes in one go: 16383 as a four-byte word, then 16383 again in the two bytes after it.
    // Reading back four bytes at the same offset therefore gives 16383, which counts as gear down.
    row("gear down", "FS98GearPosition", 1, 0xBE8, QByteArray::fromHex("ff3f0000ff3f"));
    row("gear up", "FS98GearPosition", 0, 0xBE8, QByteArray(6, '\0'));
    row("aileron -164", "FS98AileronPosition", -164, 0xBB6, littleEndian(-16400, 2));
    row("elevator 12", "FS98ElevatorPosition", 12, 0xBB2, littleEndian(1200, 2));
    row("rudder 164", "FS98RudderPosition", 164, 0xBBA, littleEndian(16400, 2));
    row("trim -163", "FS98PlaneTrim", -163, 0xBC0, littleEndian(-16300, 2));
    row("flaps full", "FS98FlapsPosition", 16384, 0xBDC, littleEndian(16384, 2));
    row("pause", "FS98Pause", true, 0x264, littleEndian(1, 4));
    // On is written as ff, while the get also accepts 01 as slewing.
    row("slew on", "FS98Slew", true, 0x5DC, QByteArray::fromHex("ff"));
    row("slew off", "FS98Slew", false, 0x5DC, QByteArray::fromHex("00"));
    row("instrument lights", "FS98InstuLightson", true, 0x280, QByteArray::fromHex("01"));
    row("strobe off", "FS98Strobeon", false, 0x281, QByteArray::fromHex("00"));
    row("land me", "FS98Landme", true, 0x84C, QByteArray::fromHex("01"));
    // Only the low byte fits: 256 is 0x100 and writes 00, 257 writes 01.
    row("ignore crashes 256", "FS98IgnoreCrashes", 256, 0x830, QByteArray::fromHex("00"));
    row("ignore crashes 257", "FS98IgnoreCrashes", 257, 0x830, QByteArray::fromHex("01"));
    row("clock", "FS98Clock", QStringLiteral("14/05/09"), 0x238, QByteArray::fromHex("0e0509"));
    row("AP master", "FS98APMaster", true, 0x7BC, littleEndian(1, 4));
    // 182 to the degree: 90 * 182 = 16380.
    row("AP heading 90", "FS98APHeading", 90.0f, 0x7CC, littleEndian(16380, 4));
    row("AP heading hold", "FS98APHeadingHold", true, 0x7C8, QByteArray::fromHex("01"));
    // The factor here is 19975.41, while the tower altitude at the end of the table uses 19975
    // flat. The two must not be merged, or one of the expected words would change.
    row("AP altitude 10000", "FS98APAltitude", 10000.0, 0x7D4, littleEndian(199754100, 4));
    row("AP altitude hold", "FS98APAltitudeHold", false, 0x7D0, QByteArray::fromHex("00"));
    // Together with the next two rows this fixes how halves are treated: -700.5 writes -700,
    // 1500.5 writes 1500 and 2.5 writes 2. Rounding halves away from zero would fail all three.
    row("AP vertical speed -700.5", "FS98APVerticalSpeed", -700.5f, 0x7F2, littleEndian(-700, 4));
    row("AP vertical speed 1500.5", "FS98APVerticalSpeed", 1500.5f, 0x7F2, littleEndian(1500, 4));
    row("plane speed 2.5", "FS98PlaneSpeed", 2.5, 0x8A8, littleEndian(2, 4));
    row("CT altitude 1000", "FS98CTAltitude", 1000, 0xD62, littleEndian(19975000, 4));
}

void TestSimbridgeProperties::connectedSetWritesWord()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(qint32, offset);
    QFETCH(QByteArray, written);
    FakeLink fake;
    fake.open();
    // Must come before the set. Fresh memory may already hold zeros, and then a row expecting 0
    // would pass even if nothing had been written.
    paint(*fake.comms, offset, int(written.size()));
    SimbridgeControl control;
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    QVERIFY(control.setProperty(name.toLatin1(), value));
    QCOMPARE(fake.comms->bytes(offset, int(written.size())).toHex(), written.toHex());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(control.lastError(), 0);
}

// The way back from memory to property. Several rows sit on a boundary or a half, where a small
// change in the conversion would show.
void TestSimbridgeProperties::connectedGetConvertsWord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QVariant>("expected");
    const auto row = [](const char *label, const char *name, qint32 offset, QByteArray word,
                        QVariant expected) {
        QTest::newRow(label) << QString::fromLatin1(name) << offset << word << expected;
    };
    row("heading word 0", "FS98PlaneHeading", 0x580, littleEndian(0, 4), 1.0);
    // One step below zero reads as 360, not 0, so heading 0 comes back as 360.
    row("heading word -1 degree", "FS98PlaneHeading", 0x580, littleEndian(-11927552, 4), 360.0);
    row("heading 90", "FS98PlaneHeading", 0x580, littleEndian(1061552128, 4), 90.0);
    // This word is 0.0008 of a step below 1 degree. It must read as 1, neither as 0.9992 nor a
    // turn on as 360.9992.
    row("heading just under 1", "FS98PlaneHeading", 0x580, littleEndian(-10000, 4), 1.0);
    row("heading 180.5", "FS98PlaneHeading", 0x580, littleEndian(2140995584, 4), 180.5);
    row("bank 15", "FS98PlaneBank", 0x57C, littleEndian(150000000, 4), 15);
    // 25000000 is 2.5 degrees, and the half goes to the even neighbour 2.
    row("bank 2.5 to even", "FS98PlaneBank", 0x57C, littleEndian(25000000, 4), 2);
    row("IAS 250", "FS98PlaneIAS", 0x2BC, littleEndian(250 * 128, 4), 250.0);
    row("vertical speed 10", "FS98Planevertspeed", 0x2C8, littleEndian(1280, 4), 10.0);
    // The word holds metres and the property feet: 100 m is 328.08 feet, returned as 328.
    row("ground 100 m", "FS98GroundAltitude", 0xB4C, littleEndian(100, 2), 328);
    row("left brake full", "FS98LeftBrake", 0xBC4, littleEndian(15000, 2), 100);
    row("right brake 7500", "FS98RightBrake", 0xBC6, littleEndian(7500, 2), 50);
    row("parking brake set", "FS98ParkingBrake", 0xBC8, QByteArray::fromHex("c8c89696"), true);
    row("parking brake 0", "FS98ParkingBrake", 0xBC8, littleEndian(0, 4), false);
    // A word that isn't 0 is not enough for a set brake; the sign decides.
    row("parking brake positive", "FS98ParkingBrake", 0xBC8, littleEndian(12345, 4), false);
    row("gear 16383", "FS98GearPosition", 0xBE8, littleEndian(16383, 4), 1);
    // One above the full gear word already reads as up.
    row("gear 16384", "FS98GearPosition", 0xBE8, littleEndian(16384, 4), 0);
    // 1650 / 100 is 16.5, returned as 16.
    row("aileron 1650", "FS98AileronPosition", 0xBB6, littleEndian(1650, 2), 16);
    row("flaps raw", "FS98FlapsPosition", 0xBDC, littleEndian(4096, 2), 4096);
    row("pause 1", "FS98Pause", 0x264, littleEndian(1, 4), true);
    // Not every word other than 0 means paused: 2 reads as false.
    row("pause 2", "FS98Pause", 0x264, littleEndian(2, 4), false);
    row("slew byte 1", "FS98Slew", 0x5DC, QByteArray::fromHex("01"), true);
    row("slew byte 0", "FS98Slew", 0x5DC, QByteArray::fromHex("00"), false);
    row("ignore crashes 200", "FS98IgnoreCrashes", 0x830, QByteArray::fromHex("c8"), 200);
    row("on the ground", "FS98OnTheGround", 0x366, littleEndian(1, 2), true);
    row("crashed", "FS98Crashed", 0x840, littleEndian(1, 2), true);
    // The sense is inverted: a word of 0 means a new plane, any other such as 7 does not.
    row("new plane word 0", "FS98NewPlane", 0x368, littleEndian(0, 2), true);
    row("new plane word 7", "FS98NewPlane", 0x368, littleEndian(7, 2), false);
    row("clock", "FS98Clock", 0x238, QByteArray::fromHex("0e0509"), QStringLiteral("14/05/09"));
    row("AP heading 16380", "FS98APHeading", 0x7CC, littleEndian(16380, 4), 90.0f);
    row("AP altitude", "FS98APAltitude", 0x7D4, littleEndian(199754100, 4), 10000.0);
    row("AP vertical speed", "FS98APVerticalSpeed", 0x7F2, littleEndian(-700, 4), -700.0f);
    // The word covers a full turn in 65536 steps, and its upper half stands for negative angles:
    // 65000 - 65536 = -536, about -2.94 degrees, returned as -3. In the next row 1820 / 182 gives
    // 10.
    row("magnetic variation 65000", "FS98MagDec", 0x2A0, littleEndian(65000, 4), -3);
    row("magnetic variation 1820", "FS98MagDec", 0x2A0, littleEndian(1820, 4), 10);
}

void TestSimbridgeProperties::connectedGetConvertsWord()
{
    QFETCH(QString, name);
    QFETCH(qint32, offset);
    QFETCH(QByteArray, word);
    QFETCH(QVariant, expected);
    FakeLink fake;
    fake.open();
    fake.comms->setBytes(offset, word);
    SimbridgeControl control;
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    const QVariant value = control.property(name.toLatin1());
    QCOMPARE(value.toString(), expected.toString());
    QCOMPARE(control.lastError(), 0);
    // Reading is not a change, even if the simulator's value differs from the stored copy.
    QCOMPARE(changed.count(), 0);
}

// Every heading to a hundredth of a degree fits the word and reads back as the
// same direction (headings below 1 degree read a turn on, as the word counts
// from 1 degree).
void TestSimbridgeProperties::everyHeadingIsSettable()
{
    // Counted in whole hundredths so that no rounding error builds up over the 36001 steps.
    for (int hundredths = 0; hundredths <= 36000; ++hundredths) {
        const double heading = hundredths / 100.0;
        const std::optional<qint32> word = linkconv::headingToWord(heading);
        // headingToWord gives an empty result when no word fits, so this catches any gap between
        // the forward and the backward count.
        QVERIFY2(word, qPrintable(QString::number(heading)));
        const double back = linkconv::headingFromWord(*word);
        // remainder brings the difference into -180 to 180, so 0 read back as 360 counts as equal.
        // The limit lies just above half a hundredth of a degree.
        QVERIFY2(std::abs(std::remainder(back - heading, 360.0)) < 0.006,
                 qPrintable(QStringLiteral("%1 reads %2").arg(heading).arg(back)));
    }
}

void TestSimbridgeProperties::throttleWritesLeverAndKeepsRawCopy()
{
    // The engines' lever words lie 0x98 bytes apart.
    const std::array<qint32, 4> offsets = {0x88C, 0x924, 0x9BC, 0xA54};
    for (int engine = 1; engine <= 4; ++engine) {
        // A fresh link for each engine, so a lever written in an earlier round can't hide one that
        // is not written now.
        FakeLink fake;
        fake.open();
        SimbridgeControl control;
        QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
        control.setFS98Throttle(engine, 50);
        QCOMPARE(fake.comms->word(offsets[size_t(engine - 1)], 2), 8191);
        // Unlike the other properties tested here, the throttle stores the raw lever word and not
        // the percentage: 50 is kept as 8191, yet the get returns 50 again.
        QCOMPARE(control.throttleStoredCopy(), qint16(8191));
        QCOMPARE(control.FS98Throttle(engine), qint16(50));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("FS98Throttle"));
    }
}

void TestSimbridgeProperties::throttleEngineOutsideRangeRefusedAtOnce_data()
{
    QTest::addColumn<QVariant>("engine");
    QTest::newRow("0") << QVariant(0);
    QTest::newRow("5") << QVariant(5);
    // A fraction is refused and not rounded to a neighbouring engine.
    QTest::newRow("1.5") << QVariant(1.5);
    QTest::newRow("text") << QVariant(QStringLiteral("one"));
    QTest::newRow("empty") << QVariant();
}

// The engine is checked before anything else, so a bad number neither reaches the library nor
// waits for it.
void TestSimbridgeProperties::throttleEngineOutsideRangeRefusedAtOnce()
{
    QFETCH(QVariant, engine);
    FakeLink fake;
    fake.open();
    // With reads and writes failing for ever, an attempt to use the library would run into its
    // time limit. The call count of 0 at the end shows that none was made.
    fake.comms->failNext(FakeComms::Readxbytes, FakeComms::Forever);
    fake.comms->failNext(FakeComms::Writexbytes, FakeComms::Forever);
    SimbridgeControl control;
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    control.setFS98Throttle(engine, 50);
    QCOMPARE(control.lastError(), int(simbridge::InvalidArgument));
    // The get refuses the same engine with 0 and raises its own error, which makes two in all.
    QCOMPARE(control.FS98Throttle(engine), qint16(0));
    QCOMPARE(control.lastError(), int(simbridge::InvalidArgument));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(control.throttleStoredCopy(), qint16(0));
    QCOMPARE(fake.comms->totalCalls(), 0);
}

// Many of these lie just beyond a limit, such as -90.001 or 360.01. The clock rows break the
// two-digit form with slashes in different ways; the trailing newline is there because a pattern
// ending in $ can match in front of it.
void TestSimbridgeProperties::outOfRangeSetIgnored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    const QList<std::pair<const char *, QVariant>> rows = {
        {"FS98PlaneLatitude", 91.0},
        {"FS98PlaneLatitude", -90.001},
        {"FS98PlaneLongitude", -180.5},
        {"FS98PlaneAltitude", 100000},
        {"FS98PlaneAltitude", -1},
        {"FS98PlaneHeading", 360.01},
        {"FS98PlaneHeading", 361.0},
        {"FS98PlaneHeading", -0.5},
        {"FS98PlaneBank", 215},
        {"FS98PlanePitch", -107},
        {"FS98PlaneTrim", 164},
        {"FS98AileronPosition", -165},
        {"FS98ElevatorPosition", 165},
        {"FS98RudderPosition", 200},
        {"FS98LeftBrake", 101},
        {"FS98RightBrake", -1},
        {"FS98GearPosition", 2},
        {"FS98FlapsPosition", 16385},
        {"FS98APHeading", 361.0f},
        {"FS98APAltitude", -1.0},
        {"FS98APVerticalSpeed", 7001.0f},
        {"FS98Clock", QStringLiteral("9/5/30")},
        {"FS98Clock", QStringLiteral("12:00:00")},
        {"FS98Clock", QStringLiteral("12/00/001")},
        {"FS98Clock", QStringLiteral("12/34/56\n")},
    };
    // The value is part of the label because several properties appear more than once.
    for (const auto &[name, value] : rows)
        QTest::newRow(
            qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(name), value.toString())))
            << QString::fromLatin1(name) << value;
}

void TestSimbridgeProperties::outOfRangeSetIgnored()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    FakeLink fake;
    fake.open();
    SimbridgeControl control;
    // Taken before the set, so the comparison covers all saved properties and not just the one
    // being set.
    const QVariantMap before = savedCopies(control);
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    control.setProperty(name.toLatin1(), value);
    QCOMPARE(savedCopies(control), before);
    QCOMPARE(changed.count(), 0);
    // Values out of range are dropped without any error, in contrast to refused access and to
    // overflow, which both raise one.
    QCOMPARE(errors.count(), 0);
    QVERIFY(fake.comms->writes().empty());
}

void TestSimbridgeProperties::refusedAccess_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isSet");
    QTest::addColumn<bool>("designMode");
    QTest::addColumn<int>("code");
    // One kind of access to one property, with the error code expected while a form is edited and
    // while it runs. A code of 0 means the access is allowed in that mode.
    struct Refusal
    {
        const char *name;
        bool isSet;
        int designCode;
        int runCode;
    };
    const QList<Refusal> refusals = {
        {"FS98PlaneIAS", true, 394, 393},       {"FS98Crashed", true, 394, 393},
        {"FS98GroundAltitude", true, 394, 393}, {"FS98OnTheGround", true, 394, 393},
        {"FS98NewPlane", true, 382, 393},       {"FS98Talking", true, 382, 393},
        {"FS98MagDec", true, 382, 393},         {"FS98PlaneSpeed", true, 382, 0},
        {"FS98PlaneSpeed", false, 0, 393},      {"FS98CTLongitude", false, 0, 393},
        {"FS98CTLatitude", false, 0, 393},      {"FS98CTAltitude", false, 0, 393},
    };
    for (const Refusal &refusal : refusals) {
        // Every refusal becomes two rows, one for each mode, so the allowed side is tested along
        // with the refused one.
        for (bool design : {true, false}) {
            const QString label =
                QStringLiteral("%1 %2 %3")
                    .arg(refusal.isSet ? QStringLiteral("set") : QStringLiteral("get"),
                         QString::fromLatin1(refusal.name),
                         design ? QStringLiteral("design") : QStringLiteral("run"));
            QTest::newRow(qPrintable(label))
                << QString::fromLatin1(refusal.name) << refusal.isSet << design
                << (design ? refusal.designCode : refusal.runCode);
        }
    }
}

void TestSimbridgeProperties::refusedAccess()
{
    QFETCH(QString, name);
    QFETCH(bool, isSet);
    QFETCH(bool, designMode);
    QFETCH(int, code);
    // The refusal depends on the mode alone, so the result must be the same with and without a
    // link.
    for (bool linked : {false, true}) {
        FakeLink fake;
        if (linked)
            fake.open();
        SimbridgeControl control;
        control.setDesignMode(designMode);
        const QVariantMap before = savedCopies(control);
        QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
        QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
        if (isSet)
            control.setProperty(name.toLatin1(), 7);
        else
            control.property(name.toLatin1());
        QCOMPARE(control.lastError(), code);
        QCOMPARE(errors.count(), code ? 1 : 0);
        // Where the access is allowed, a set may rightly change the copy and write to the
        // simulator, so the checks for no effect apply to refusals only.
        if (code) {
            QCOMPARE(errors.first().first().toInt(), code);
            // The message must name the property, so that a host can tell which access was
            // refused.
            QVERIFY(errors.first().at(1).toString().contains(name));
            QCOMPARE(savedCopies(control), before);
            QCOMPARE(changed.count(), 0);
            QVERIFY(fake.comms->writes().empty());
        }
    }
}

// Between a good clock and a malformed one: 25/00/00 has the right form, so the copy takes it, but
// the hour doesn't exist, so nothing is written and no change is reported.
void TestSimbridgeProperties::impossibleClockStoredButNotWritten()
{
    FakeLink fake;
    fake.open();
    paint(*fake.comms, 0x238, 3);
    SimbridgeControl control;
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    control.setFS98Clock(QStringLiteral("25/00/00"));
    // Read through the saved copies, as a get on the open link would return the simulator's clock.
    QCOMPARE(savedCopies(control).value(QStringLiteral("FS98Clock")).toString(),
             QStringLiteral("25/00/00"));
    // The painted bytes are still there, which shows that not even the valid minutes and seconds
    // were written.
    QCOMPARE(fake.comms->bytes(0x238, 3).toHex(), QByteArray("aaaaaa"));
    QCOMPARE(changed.count(), 0);
}

// These values pass the range check but not the word. Longitude 180 is stored without trouble
// while unconnected, yet overflows when written; a tower altitude of 200000 * 19975 = 3995000000
// exceeds the 2147483647 a signed 32-bit word can hold.
void TestSimbridgeProperties::overflowRaisedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("longitude +180") << QStringLiteral("FS98PlaneLongitude") << QVariant(180.0);
    QTest::newRow("tower longitude 360") << QStringLiteral("FS98CTLongitude") << QVariant(360.0);
    QTest::newRow("tower altitude") << QStringLiteral("FS98CTAltitude") << QVariant(200000);
    QTest::newRow("plane speed 3e9") << QStringLiteral("FS98PlaneSpeed") << QVariant(3e9);
}

void TestSimbridgeProperties::overflowRaisedBeforeAnythingIsWritten()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    FakeLink fake;
    fake.open();
    SimbridgeControl control;
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    control.setProperty(name.toLatin1(), value);
    QCOMPARE(control.lastError(), int(simbridge::Overflow));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(changed.count(), 0);
    // The conversion must be finished before the first write, or part of a position could reach
    // the simulator.
    QVERIFY(fake.comms->writes().empty());
    // The stored copy has already taken the value.
    QCOMPARE(savedCopies(control).value(name).toString(), value.toString());
}

// This get goes by LinkStatus and not by an open connection, so it works before a connect and
// after a disconnect that leaves the status at working.
void TestSimbridgeProperties::magneticVariationReadWhileSimulatorWorking()
{
    FakeLink fake;
    fake.comms->setWord(0x2A0, 65000, 4);
    SimbridgeControl control;
    QCOMPARE(control.FS98MagDec(), 0);
    moddllcomms::link().LinkStatus = moddllcomms::SimulatorWorking; // link not connected
    QCOMPARE(control.FS98MagDec(), -3);
}

// The selection word has one bit per engine: 1, 2, 4 and 8. The value written to each engine grows
// with the number selected, so two get -4000 each and three get -6000.
void TestSimbridgeProperties::stopPlaneWritesSelectedEngines_data()
{
    QTest::addColumn<qint32>("selection");
    QTest::addColumn<QList<qint32>>("offsets");
    QTest::addColumn<qint32>("value");
    // The test puts 100 into the speed word, and the push is -20 times that: -2000, against the
    // direction of motion.
    const qint32 push = -20 * 100;
    QTest::newRow("engine 1") << 1 << QList<qint32>{0x8A8} << push;
    QTest::newRow("engine 2") << 2 << QList<qint32>{0x940} << push;
    QTest::newRow("engine 3") << 4 << QList<qint32>{0x9D8} << push;
    QTest::newRow("engine 4") << 8 << QList<qint32>{0xA70} << push;
    QTest::newRow("engines 1 2") << 3 << QList<qint32>{0x8A8, 0x940} << 2 * push;
    QTest::newRow("engines 1 3") << 5 << QList<qint32>{0x8A8, 0x9D8} << 2 * push;
    QTest::newRow("engines 2 3") << 6 << QList<qint32>{0x940, 0x9D8} << 2 * push;
    QTest::newRow("engines 1 2 3") << 7 << QList<qint32>{0x8A8, 0x940, 0x9D8} << 3 * push;
    // All four engines together lead to no write at all, just as an empty selection does.
    QTest::newRow("four engines") << 15 << QList<qint32>{} << 0;
    QTest::newRow("none") << 0 << QList<qint32>{} << 0;
}

void TestSimbridgeProperties::stopPlaneWritesSelectedEngines()
{
    QFETCH(qint32, selection);
    QFETCH(QList<qint32>, offsets);
    QFETCH(qint32, value);
    FakeLink fake;
    fake.open();
    fake.comms->setWord(0x888, selection, 4);
    fake.comms->setWord(0x11C6, 100, 2);
    SimbridgeControl control;
    control.FS98StopPlane();
    QCOMPARE(control.lastError(), 0);
    const auto writes = fake.comms->writes();
    // Twenty rounds with one write per selected engine: engines 1 and 2 make 40 writes.
    QCOMPARE(writes.size(), size_t(20 * offsets.size()));
    for (size_t i = 0; i < writes.size(); ++i) {
        // The engines take turns within a round, so engines 1 and 2 give 0x8A8, 0x940, 0x8A8 and
        // so on. With no offsets the loop has no writes to visit, so the remainder is never taken
        // by 0.
        QCOMPARE(writes[i].offset, offsets[qsizetype(i) % offsets.size()]);
        QCOMPARE(writes[i].bytes, littleEndian(value, 4));
    }
}

void TestSimbridgeProperties::stopPlaneOverflowOnFastSpeedWord()
{
    FakeLink fake;
    fake.open();
    fake.comms->setWord(0x888, 1, 4);
    // One more than a signed 16-bit value can hold. The error must come before the first push, so
    // no engine is left with part of the series.
    fake.comms->setWord(0x11C6, 32768, 2);
    SimbridgeControl control;
    control.FS98StopPlane();
    QCOMPARE(control.lastError(), int(simbridge::Overflow));
    QVERIFY(fake.comms->writes().empty());

    // A second link that is never opened: stopping must then return without a single library call.
    FakeLink unconnected;
    control.FS98StopPlane();
    QCOMPARE(unconnected.comms->totalCalls(), 0);
}

// A library that never succeeds must cost a limited wait and end in an error, both when reading
// and when writing.
void TestSimbridgeProperties::failingLibraryNeverFreezesTheCaller()
{
    FakeLink fake;
    fake.open();
    // A latitude other than 0, so that the 0.0 returned below can only come from the failed read.
    fake.comms->setFixedPoint(0x560, 1000, 0);
    fake.comms->failNext(FakeComms::ReadDword, FakeComms::Forever);
    fake.comms->failNext(FakeComms::WriteDword, FakeComms::Forever);
    SimbridgeControl control;
    QSignalSpy changed(&control, &SimbridgeControl::propertyChanged);
    QCOMPARE(control.FS98PlaneLatitude(), 0.0);
    QCOMPARE(control.lastError(), int(simbridge::SimulatorNotAnswering));
    // Passing the limit shows that the read was retried until the time ran out, and not given up
    // at the first failure.
    QVERIFY(fake.clock->now > moddllcomms::AccessLimitMilliseconds);
    // The write gets a limit of its own, so the time spent on the read is cleared first.
    fake.clock->now = 0;
    control.setFS98APMaster(true);
    QCOMPARE(control.lastError(), int(simbridge::SimulatorNotAnswering));
    QVERIFY(fake.clock->now <= moddllcomms::AccessLimitMilliseconds + 20);
    // A set that never reached the simulator must not be reported to the host as a change.
    QCOMPARE(changed.count(), 0);
}

// Defines main, so this test class is built as a program of its own, apart from the other tests.
QTEST_MAIN(TestSimbridgeProperties)
#include "test_simbridgeproperties.moc"
