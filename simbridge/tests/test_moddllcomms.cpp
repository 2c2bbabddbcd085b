// SPDX-License-Identifier: GPL-3.0-or-later
// The comms binding: position word forms, the retry discipline, the time limit on
// every access and a missing library or routine.

#include "FakeComms.h"
#include "moddllcomms.h"
#include "VanelinkLibrary.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace moddllcomms;
using simbridge::LinkFault;

// Checks the comms binding from two sides: against an in-memory fake whose failures and clock the
// tests control, and against stub libraries loaded through VanelinkLibrary. A typical test builds
// a FakeLink, opens it, plans failures, makes one access, then examines the map, the call log or
// the fault code. The link state belongs to the whole process, so each test that uses it installs
// a fresh binding first. The declaration here lets accesses travel as std::function columns in the
// data tables.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Turns a thrown LinkFault into its code so that it can be compared like a value; other exceptions
// pass through and NoError means nothing was thrown.
int faultOf(const std::function<void()> &access)
{
    try {
        access();
    } catch (const LinkFault &fault) {
        return fault.code;
    }
    return simbridge::NoError;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name.
class TestModDllComms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void latitudeWrittenAsSplitFixedPoint();
    void halfUnitFractionSetsOnlyTopBit();
    void longitudeLimits_data();
    void longitudeLimits();
    void towerViewWords_data();
    void towerViewWords();
    void towerLongitudeOutsideTurnOverflows();
    void readsHighHalfFirst();
    void pairRewrittenUntilBothSucceed();
    void nothingTouchedUnlessSimulatorWorking();
    void latitudeGivesUpAfterSixSeconds();
    void everyRetriedAccessIsBounded_data();
    void everyRetriedAccessIsBounded();
    void silentSimulatorCostsOneTimeLimit();
    void failingAtOncePausesBetweenPasses();
    void missingLibraryIsAFault();
    void vanelinkMissingFromFolderAndPath();
    void vanelinkBoundFromProgramFolder();
    void vanelinkLackingARoutine();
};

void TestModDllComms::latitudeWrittenAsSplitFixedPoint()
{
    FakeLink fake;
    fake.open();
    WritePlaneLatitude(-33.5);
    // The high half is rounded down, not towards zero: -3722874 plus the fraction 1670265060 /
    // 2^32, about 0.38889, makes about -3722873.61111 units.
    QCOMPARE(fake.comms->word(0x564, 4), -3722874);
    QCOMPARE(quint32(fake.comms->word(0x560, 4)), 1670265060u);
    QVERIFY(qAbs(ReadPlaneLatitude() + 33.5) < 1e-9);
}

void TestModDllComms::halfUnitFractionSetsOnlyTopBit()
{
    FakeLink fake;
    fake.open();
    WritePlaneAltitude(10.5 / 0.3048); // 10.5 simulator units: a fraction of one half
    QCOMPARE(fake.comms->word(0x574, 4), 10);
    // One half of 2^32 is 0x80000000, which is negative as a signed word, so this fails if the low
    // half is handled as signed.
    QCOMPARE(quint32(fake.comms->word(0x570, 4)), 0x80000000u);
}

void TestModDllComms::longitudeLimits_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("fault");
    QTest::addColumn<qint64>("high");
    // A full turn is 2^32 units of the high half: -180 degrees gives -2^31, the lowest 32-bit
    // value, and 90 gives 2^30. At +180 the result would be 2^31, one more than a signed word
    // holds.
    QTest::newRow("west -180") << -180.0 << int(simbridge::NoError) << qint64(-2147483648LL);
    QTest::newRow("east 90") << 90.0 << int(simbridge::NoError) << qint64(1073741824);
    QTest::newRow("east +180") << 180.0 << int(simbridge::Overflow) << qint64(0);
}

void TestModDllComms::longitudeLimits()
{
    QFETCH(double, degrees);
    QFETCH(int, fault);
    QFETCH(qint64, high);
    FakeLink fake;
    fake.open();
    QCOMPARE(faultOf([&] { WritePlaneLongitude(degrees); }), fault);
    // For the overflow row this expects 0, the untouched content of the fresh map.
    QCOMPARE(fake.comms->word(0x56C, 4), high);
    if (fault != simbridge::NoError)
        QVERIFY(fake.comms->writes().empty());
    else
        QCOMPARE(ReadPlaneLongitude(), degrees);
}

void TestModDllComms::towerViewWords_data()
{
    QTest::addColumn<std::function<void()>>("write");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<QByteArray>("bytes");
    // Longitude −90 is 270 degrees east: the word 49152 and no fraction.
    QTest::newRow("CT longitude -90")
        << std::function<void()>([] { WriteCTLongitude(-90); }) << 0xD5A
        << QByteArray::fromHex("00000000"
                               "00c0");
    QTest::newRow("CT altitude 1000") << std::function<void()>([] { WriteCTAltitude(1000); })
                                      << 0xD62 << QByteArray::fromHex("58cb3001"); // 19975000
    // 1 degree north: 7283052089 = 1 × 2^32 + 2988084793, the low part taken negative.
    QTest::newRow("CT latitude 1") << std::function<void()>([] { WriteCTLatitude(1); }) << 0xD52
                                   << QByteArray::fromHex("398e1ab2"
                                                          "0100");
    // Rounding down again: -7283052089 = -2 × 2^32 + 1306882503, so the high part is -2 (fe ff)
    // and the low part 0x4DE571C7, low byte first.
    QTest::newRow("CT latitude -1") << std::function<void()>([] { WriteCTLatitude(-1); }) << 0xD52
                                    << QByteArray::fromHex("c771e54d"
                                                           "feff");
}

void TestModDllComms::towerViewWords()
{
    QFETCH(std::function<void()>, write);
    QFETCH(qint32, offset);
    QFETCH(QByteArray, bytes);
    FakeLink fake;
    fake.open();
    write();
    // Compared as hex text so that a mismatch prints readable bytes in map order.
    QCOMPARE(fake.comms->bytes(offset, int(bytes.size())).toHex(), bytes.toHex());
}

void TestModDllComms::towerLongitudeOutsideTurnOverflows()
{
    FakeLink fake;
    fake.open();
    for (double degrees : {360.0, -360.5, 1000.0}) {
        QCOMPARE(faultOf([&] { WriteCTLongitude(degrees); }), int(simbridge::Overflow));
    }
    // A full turn west is still accepted, while a full turn east, above, is not.
    QCOMPARE(faultOf([] { WriteCTLongitude(-360); }), int(simbridge::NoError));
    QCOMPARE(faultOf([] { WriteCTAltitude(200000); }), int(simbridge::Overflow));
    // That pair is one two-byte write and one 32-bit write; the overflowing calls add none because
    // they throw before writing.
    QCOMPARE(fake.comms->writes().size(), size_t(2)); // only the −360 pair
}

void TestModDllComms::readsHighHalfFirst()
{
    FakeLink fake;
    fake.open();
    fake.comms->setFixedPoint(0x568, 1073741824, 0);
    // The three failures all fall on the high half, so log entries 0 to 2 are failed reads, entry
    // 3 is the high half that succeeds and entry 4 the low half.
    fake.comms->failNext(FakeComms::ReadDword, 3);
    QCOMPARE(ReadPlaneLongitude(), 90.0);
    QCOMPARE(fake.comms->log.size(), size_t(5));
    QCOMPARE(fake.comms->log[0].offset, 0x56C);
    QCOMPARE(fake.comms->log[3].offset, 0x56C);
    QVERIFY(fake.comms->log[3].succeeded);
    QCOMPARE(fake.comms->log[4].offset, 0x568);
}

void TestModDllComms::pairRewrittenUntilBothSucceed()
{
    FakeLink fake;
    fake.open();
    // A single failure is enough to show that the low half, although already written, is written
    // again with the high one.
    fake.comms->failNext(FakeComms::WriteDword, 1);
    WritePlaneLatitude(10);
    // First pass: high fails, low succeeds; the second pass writes both again.
    const auto &log = fake.comms->log;
    QCOMPARE(log.size(), size_t(4));
    QCOMPARE(log[0].offset, 0x564);
    QVERIFY(!log[0].succeeded);
    QCOMPARE(log[1].offset, 0x560);
    QCOMPARE(log[2].offset, 0x564);
    QCOMPARE(log[3].offset, 0x560);
    QVERIFY(log[2].succeeded && log[3].succeeded);
}

void TestModDllComms::nothingTouchedUnlessSimulatorWorking()
{
    FakeLink fake;
    fake.comms->setFixedPoint(0x560, 1000, 0);
    link().LinkConnected = true;
    // Any status but 2 keeps the accesses away from the library, even with LinkConnected set.
    link().LinkStatus = 1;
    QCOMPARE(ReadPlaneLatitude(), 0.0);
    QCOMPARE(readWord(0x2BC, 4), 0);
    WritePlaneLongitude(180); // would overflow if it were written
    WriteCTLongitude(-90);
    writeWord(0x264, 4, 1);
    // Counts calls instead of reading the log, because the log holds transfers only.
    QCOMPARE(fake.comms->totalCalls(), 0);
}

void TestModDllComms::latitudeGivesUpAfterSixSeconds()
{
    FakeLink fake;
    fake.open();
    fake.comms->setFixedPoint(0x560, 1000, 0);
    fake.comms->failNext(FakeComms::ReadDword, FakeComms::Forever);
    QCOMPARE(faultOf([] { ReadPlaneLatitude(); }), int(simbridge::SimulatorNotAnswering));
    QVERIFY(fake.clock->now > AccessLimitMilliseconds);
    // A call costs 10 ms and a pause 20 ms: pass 200 ends at 5980, the pause leads to 6000 and
    // pass 201 ends at 6010, where the access gives up. The overrun is thus one call.
    QVERIFY(fake.clock->now <= AccessLimitMilliseconds + fake.comms->millisecondsPerCall);
    // The low half is never asked for.
    for (const auto &call : fake.comms->log)
        QCOMPARE(call.offset, 0x564);
}

void TestModDllComms::everyRetriedAccessIsBounded_data()
{
    QTest::addColumn<int>("routine");
    QTest::addColumn<std::function<void()>>("access");
    using F = std::function<void()>;
    QTest::newRow("startit") << int(FakeComms::Startit) << F([] { startLink(); });
    QTest::newRow("stopit") << int(FakeComms::Stopit) << F([] { stopLink(); });
    // Width 1 goes through readxbytes and width 4 through readDWORD, so both read paths need a
    // row.
    QTest::newRow("read byte") << int(FakeComms::Readxbytes) << F([] { readWord(0x5DC, 1); });
    QTest::newRow("read dword") << int(FakeComms::ReadDword) << F([] { readWord(0x2BC, 4); });
    // Six bytes is the largest block writeBytes accepts.
    QTest::newRow("write bytes") << int(FakeComms::Writexbytes)
                                 << F([] { writeBytes(0xBE8, QByteArray(6, '\0')); });
    QTest::newRow("write dword") << int(FakeComms::WriteDword) << F([] { writeWord(0x264, 4, 1); });
    QTest::newRow("position pair")
        << int(FakeComms::WriteDword) << F([] { WritePlaneAltitude(5); });
    // Only the two-byte half fails here; the 32-bit half succeeds, yet the pass as a whole still
    // counts as failed.
    QTest::newRow("tower pair") << int(FakeComms::Writexbytes) << F([] { WriteCTLatitude(5); });
    QTest::newRow("dwords together") << int(FakeComms::WriteDword) << F([] {
        writeDwordsTogether({{0x8A8, 1}, {0x940, 1}});
    });
}

void TestModDllComms::everyRetriedAccessIsBounded()
{
    QFETCH(int, routine);
    QFETCH(std::function<void()>, access);
    FakeLink fake;
    fake.open();
    fake.comms->failNext(FakeComms::Routine(routine), FakeComms::Forever);
    QCOMPARE(faultOf(access), int(simbridge::SimulatorNotAnswering));
    // A pass may hold two calls, and the limit is checked only after the pass, so the overrun can
    // be longer than for a single read.
    QVERIFY(fake.clock->now <= AccessLimitMilliseconds + 3 * fake.comms->millisecondsPerCall);
}

void TestModDllComms::silentSimulatorCostsOneTimeLimit()
{
    FakeLink fake;
    fake.open();
    fake.comms->setWord(0x2BC, 640, 4);
    fake.comms->failNext(FakeComms::ReadDword, FakeComms::Forever);
    QCOMPARE(faultOf([] { readWord(0x2BC, 4); }), int(simbridge::SimulatorNotAnswering));
    QVERIFY(link().SimulatorSilent);

    // Clears the counts but not the endless failure or the silence flag, so the next count belongs
    // to the second access alone.
    fake.comms->clearLog();
    QCOMPARE(faultOf([] { readWord(0x2BC, 4); }), int(simbridge::SimulatorNotAnswering));
    // One call shows that the silent state allows a single pass without a retry.
    QCOMPARE(fake.comms->callCount(FakeComms::ReadDword), 1);

    // The first access that gets through ends the silence; retries are back.
    fake.comms->failNext(FakeComms::ReadDword, 0);
    QCOMPARE(readWord(0x2BC, 4), 640);
    QVERIFY(!link().SimulatorSilent);
    fake.comms->failNext(FakeComms::ReadDword, 3);
    // Three failures in a row can be survived only by retrying; in the silent state the first
    // would already have thrown.
    QCOMPARE(readWord(0x2BC, 4), 640);
}

void TestModDllComms::failingAtOncePausesBetweenPasses()
{
    // A simulator that has gone away fails every call at once: without a pause the
    // retry would spin for the whole time limit.
    FakeLink fake;
    fake.open();
    // With free calls only the pauses move the clock, so the test would not end if the retry loop
    // stopped pausing.
    fake.comms->millisecondsPerCall = 0;
    fake.comms->failNext(FakeComms::ReadDword, FakeComms::Forever);
    QCOMPARE(faultOf([] { readWord(0x2BC, 4); }), int(simbridge::SimulatorNotAnswering));
    QVERIFY(fake.clock->now > AccessLimitMilliseconds);
    // Passes run at 0, 20, and so on up to 6000 ms, which makes 301. There 0 ms are left, the
    // pause is 1 ms, and pass 302 at 6001 gives up: 6000 / 20 + 2.
    QVERIFY(fake.comms->callCount(FakeComms::ReadDword) <=
            AccessLimitMilliseconds / RetryPauseMilliseconds + 2);
    // The last pass throws instead of pausing, hence one pause fewer than calls.
    QCOMPARE(fake.clock->pauses, fake.comms->callCount(FakeComms::ReadDword) - 1);
}

void TestModDllComms::missingLibraryIsAFault()
{
    FakeLink fake;
    fake.open();
    fake.comms->removeRoutine(FakeComms::ReadDword);
    QCOMPARE(faultOf([] { ReadPlaneLatitude(); }), int(simbridge::RoutineNotFound));
    // A missing library takes precedence over the routine removed before, so the reported code
    // changes.
    fake.comms->setLibraryMissing();
    QCOMPARE(faultOf([] { fsworking(); }), int(simbridge::LibraryNotFound));
}

void TestModDllComms::vanelinkMissingFromFolderAndPath()
{
    QTemporaryDir emptyFolder;
    VanelinkLibrary library(emptyFolder.path());
    // The first call is what shows the library to be missing; constructing the object with an
    // empty folder does not throw.
    QVERIFY(!library.fsworking().has_value());
    QCOMPARE(library.unavailableCode(), int(simbridge::LibraryNotFound));
    QVERIFY(library.unavailableText().contains(QStringLiteral("vanelink")));
}

void TestModDllComms::vanelinkBoundFromProgramFolder()
{
    auto library = std::make_shared<VanelinkLibrary>(QStringLiteral(STUB_VANELINK_WHOLE));
    // The fake clock moves only when the binding pauses, since the stub's calls do not advance it.
    installBinding(library, std::make_shared<FakeClock>());
    QCOMPARE(fsworking(), SimulatorWorking);
    // Has to come before the position write and read below, which do nothing while the fresh link
    // state still has status 0.
    link().LinkStatus = fsworking();
    startLink();
    WritePlaneLatitude(-33.5);
    QVERIFY(qAbs(ReadPlaneLatitude() + 33.5) < 1e-9);
    writeWord(0x5DC, 1, 0xFF);
    // Read as unsigned because the same byte read as signed would give -1.
    QCOMPARE(readWord(0x5DC, 1, Sign::Unsigned), 0xFF);
    stopLink();
}

void TestModDllComms::vanelinkLackingARoutine()
{
    auto library = std::make_shared<VanelinkLibrary>(QStringLiteral(STUB_VANELINK_PARTIAL));
    installBinding(library, std::make_shared<FakeClock>());
    link().LinkStatus = fsworking();
    // A one-byte read uses readxbytes, so the library still serves it although another routine is
    // missing.
    QCOMPARE(readWord(0x264, 1), 0);
    // Width 4 goes to writeDWORD, the routine this stub was built without; the fault comes at the
    // call, not when the library is bound.
    QCOMPARE(faultOf([] { writeWord(0x264, 4, 1); }), int(simbridge::RoutineNotFound));
    QVERIFY(library->unavailableText().contains(QStringLiteral("writeDWORD")));
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestModDllComms)
#include "test_moddllcomms.moc"
