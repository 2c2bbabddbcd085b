// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl through the real comms library vanelink to the simulator-side
// module served by a stand-in simulator: connecting, reading and writing words,
// and a simulator that goes away.

#include "LinkEndpoint.h"
#include "moddllcomms.h"
#include "ModuleTestHost.h"
#include "SimbridgeControl.h"
#include "VanelinkLibrary.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QTest>

namespace {

// Moves on with every look, so the link's time limits pass without waiting.
class SteppingClock final : public LinkClock
{
public:
    // Every look costs 50 ms, so a loop that polls until a limit ends after a fixed number of
    // looks: a 1000 ms limit is used up in 20.
    qint64 nowMilliseconds() override { return m_now += 50; }
    void pause(qint64 milliseconds) override { m_now += milliseconds; }

private:
    qint64 m_now = 0;
};

// Gives a signed 64-bit little-endian number with 32 fraction bits. The whole units fill the upper
// four bytes, so 1.5 becomes 00 00 00 80 01 00 00 00.
QByteArray fixedPoint(double units)
{
    const auto raw = qint64(units * 4294967296.0);
    QByteArray bytes(8, '\0');
    qToLittleEndian(raw, bytes.data());
    return bytes;
}

QByteArray littleEndian32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

class TestSimbridgeVanelink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void connectsAndReadsThePosition();
    void writesReachTheSimulator();
    void simulatorGoneNeverFreezes();

private:
    std::unique_ptr<ModuleTestHost> m_host;
};

void TestSimbridgeVanelink::init()
{
    static int run = 0;
    // The process id and a counter kept across tests give each test its own endpoint name. It has
    // to be in the environment before the endpoint is resolved and the host starts.
    qputenv(simlink::EndpointVariable, "test-simbridge-" +
                                           QByteArray::number(QCoreApplication::applicationPid()) +
                                           "-" + QByteArray::number(++run));
    QVERIFY(simlink::resolveEndpoint(true).ok());
    m_host = std::make_unique<ModuleTestHost>(QStringLiteral(NAVORIA_PROGRAM_FOLDER));
    QCOMPARE(m_host->load(), QString());
    QCOMPARE(m_host->start(), 0);
    moddllcomms::installBinding(
        std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)),
        std::make_shared<SteppingClock>());
}

void TestSimbridgeVanelink::cleanup()
{
    // The test's own control is already destroyed here, so a temporary one drops the link, which
    // outlives any single control, while the host is still running.
    SimbridgeControl().FS98Disconnect();
    m_host->stop();
    m_host.reset();
}

void TestSimbridgeVanelink::connectsAndReadsThePosition()
{
    // Latitude runs at 5000875 units per 45 degrees, longitude at 2^30 units per 90 degrees, and
    // altitude is in metres.
    m_host->setMapBytes(0x560, fixedPoint(47.5 * 5000875.0 / 45.0));
    m_host->setMapBytes(0x568, fixedPoint(-122.25 * 1073741824.0 / 90.0));
    m_host->setMapBytes(0x570, fixedPoint(1500 * 0.3048));
    SimbridgeControl control;
    control.FS98Connect();
    QVERIFY(control.FS98Talking());
    QVERIFY(control.timtopspeed().isActive());
    // One whole latitude unit is about 0.000009 degrees, so this tolerance passes only if the
    // fraction bits are read too.
    QVERIFY(qAbs(control.FS98PlaneLatitude() - 47.5) < 1e-9);
    QVERIFY(qAbs(control.FS98PlaneLongitude() + 122.25) < 1e-9);
    QCOMPARE(control.FS98PlaneAltitude(), 1500);
    QCOMPARE(control.lastError(), 0);
}

void TestSimbridgeVanelink::writesReachTheSimulator()
{
    m_host->setMapBytes(0x560, fixedPoint(10 * 5000875.0 / 45.0));
    SimbridgeControl control;
    control.FS98Connect();
    QVERIFY(control.FS98Talking());
    control.setFS98PlaneHeading(90);
    control.setFS98GearPosition(1);
    control.setFS98Clock(QStringLiteral("14/05/09"));
    control.setFS98PlaneLatitude(-33.5);
    // With 2^32 units to the circle, 90 degrees is 1073741824; the word expected is 12189696
    // lower, about 1.02 degrees, yet the heading reads back as 90.
    QCOMPARE(m_host->mapBytes(0x580, 4), littleEndian32(1061552128));
    // 16383 is ff 3f in little-endian order, expected at 0xBE8 and again at 0xBEC with zeros
    // between.
    QCOMPARE(m_host->mapBytes(0xBE8, 6).toHex(), QByteArray("ff3f0000ff3f"));
    QCOMPARE(m_host->mapBytes(0x238, 3).toHex(), QByteArray("0e0509"));
    // -33.5 degrees is about -3722873.6 units. The upper half of the eight bytes at 0x560 holds
    // the next whole number down, hence -3722874.
    QCOMPARE(m_host->mapBytes(0x564, 4), littleEndian32(-3722874));
    QCOMPARE(control.FS98PlaneHeading(), 90.0);
    QCOMPARE(control.FS98Clock(), QStringLiteral("14/05/09"));
    QCOMPARE(control.lastError(), 0);
}

void TestSimbridgeVanelink::simulatorGoneNeverFreezes()
{
    m_host->setMapBytes(0x560, fixedPoint(10 * 5000875.0 / 45.0));
    SimbridgeControl control;
    control.FS98Connect();
    QVERIFY(control.FS98Talking());
    m_host->stop();
    // Attached after the connect, so the spy counts just the failed read and the failed write.
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    QCOMPARE(control.FS98PlaneIAS(), 0.0);
    QCOMPARE(control.lastError(), int(simbridge::SimulatorNotAnswering));
    control.setFS98Pause(true);
    QCOMPARE(control.lastError(), int(simbridge::SimulatorNotAnswering));
    QCOMPARE(errors.count(), 2);
    // A connect that finds the simulator side not working takes the link down; the
    // gets are stored copies again and no access calls the library.
    control.FS98Connect();
    QCOMPARE(moddllcomms::link().LinkStatus, qint16(0));
    QVERIFY(!control.FS98Talking());
    QCOMPARE(control.FS98PlaneIAS(), 0.0);
    QCOMPARE(control.lastError(), 0);
}

QTEST_MAIN(TestSimbridgeVanelink)
#include "test_simbridgevanelink.moc"
