// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge against a fake FlightGear: the link (through the real module and
// the comms library) works only while FlightGear is there, writes reach
// FlightGear's property interface in order, a write FlightGear refuses or that
// cannot be sent is logged, the speed dialog answers through the window socket,
// Navoria's link control reads FlightGear's position again after a hang, and
// --install lays out an installation with this program as the simulator.

#include "AirportsFixture.h"
#include "BridgeSession.h"
#include "BridgeWindow.h"
#include "DesktopWindows.h"
#include "FakeFlightGear.h"
#include "FgProtocolFile.h"
#include "FileRegistry.h"
#include "GeoMath.h"
#include "LinkClock.h"
#include "LinkEndpoint.h"
#include "MapLayout.h"
#include "moddllcomms.h"
#include "PublishedWindows.h"
#include "SimbridgeControl.h"
#include "SimFixture.h"
#include "SimWindowsClient.h"
#include "SpeedDialog.h"
#include "vanelink.h"
#include "WindowService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtEndian>
#include <QTest>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace fg;
using namespace MapLayout;

namespace {

const QString MainTitle = QStringLiteral("Microsoft Flight Simulator 98");

bool logged(const SimLog &log, const QString &text)
{
    for (const QString &message : log.messages()) {
        if (message.contains(text))
            return true;
    }
    return false;
}

// The comms library as Navoria's link control calls it on the GUI thread while the
// bridge serves the link on the same thread: each call runs on a client thread.
class ClientThreadComms final : public CommsLibrary
{
public:
    std::optional<qint16> fsworking() override
    {
        return call([] { return ::fsworking(); });
    }
    std::optional<qint16> startit() override
    {
        return call([] { return ::startit(); });
    }
    std::optional<qint16> stopit() override
    {
        return call([] { return ::stopit(); });
    }
    std::optional<qint16> readxbytes(qint32 count, qint32 offset, void *destination) override
    {
        return call([=] { return ::readxbytes(count, offset, destination); });
    }
    std::optional<qint16> writexbytes(qint32 count, qint32 offset, void *source) override
    {
        return call([=] { return ::writexbytes(count, offset, source); });
    }
    std::optional<qint16> readDWORD(qint32 offset, qint32 *value) override
    {
        return call([=] { return ::readDWORD(offset, value); });
    }
    std::optional<qint16> writeDWORD(qint32 offset, qint32 *value) override
    {
        return call([=] { return ::writeDWORD(offset, value); });
    }
    int unavailableCode() const override { return 0; }
    QString unavailableText() const override { return {}; }

private:
    // A call that never comes back counts as a failed one, as the library's own
    // time limit would make it.
    template <typename Work> static std::optional<qint16> call(Work work)
    {
        return onClientThread(work).value_or(qint16(0));
    }
};

// The link control's waits let the bridge go on serving.
class EventLoopClock final : public LinkClock
{
public:
    EventLoopClock() { m_timer.start(); }
    qint64 nowMilliseconds() override { return m_timer.elapsed(); }
    void pause(qint64 milliseconds) override { QTest::qWait(int(milliseconds)); }

private:
    QElapsedTimer m_timer;
};

} // namespace

Q_DECLARE_METATYPE(std::function<QString(const QString &)>)

class TestFgSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv(simlink::EndpointVariable,
                QByteArray("fgbridge-test-") +
                    QByteArray::number(QCoreApplication::applicationPid()));
        const simlink::Endpoint endpoint = simlink::resolveEndpoint(true);
        QVERIFY2(endpoint.ok(), endpoint.error.c_str());
        m_endpoint = QString::fromStdString(endpoint.path);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Modules")));
        QVERIFY(QFile::copy(QStringLiteral(FS6IPC_MODULE),
                            m_dir->filePath(QStringLiteral("Modules/FS6IPC.dll"))));
        m_fake = std::make_unique<FakeFlightGear>();
        QVERIFY(m_fake->listen());
        m_fake->packetValues.insert(QStringLiteral("/position/latitude-deg"), 21.3187);
        m_fake->packetValues.insert(QStringLiteral("/gear/gear[0]/wow"), 1);
        // As the run script leaves it.
        m_fake->packetValues.insert(QStringLiteral("/engines/engine[0]/running"), 1);
        m_session = std::make_unique<BridgeSession>(Installation(m_dir->path()), m_log,
                                                    QStringLiteral("c172p"));
        m_session->feed().setMarker(m_fake->marker);
        QString error;
        QVERIFY2(m_session->start(0, m_fake->propsPort(), &error), qPrintable(error));
        m_session->setLinkEndpoint(m_endpoint);
    }

    void cleanup()
    {
        onClientThread([] { return stopit(); });
        m_session.reset();
        m_fake.reset();
        m_dir.reset();
    }

    void linkFollowsFlightGear()
    {
        QCOMPARE(onClientThread([] { return fsworking(); }), std::optional<int16_t>(0));

        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed());
        QCOMPARE(onClientThread([] { return fsworking(); }), std::optional<int16_t>(2));
        const auto latitude = onClientThread([] {
            qint64 raw = 0;
            return readxbytes(8, PlaneLatitude, &raw) == 1 ? latitudeFromRaw(raw) : -1.0;
        });
        QVERIFY(latitude && std::abs(*latitude - 21.3187) < 1e-6);

        QTRY_COMPARE_WITH_TIMEOUT(m_session->mirror().map().u16(NewPlane), quint16(1), 5000);

        // FlightGear ends: no packets, no property interface.
        const quint16 propsPort = m_fake->propsPort();
        m_fake->stopFeeding();
        m_fake->closeProperties();
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->linkServed(), 5000);
        QCOMPARE(onClientThread([] { return fsworking(); }), std::optional<int16_t>(0));

        // FlightGear is started again.
        QVERIFY(m_fake->listen(propsPort));
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed());
        QTRY_VERIFY_WITH_TIMEOUT(m_session->properties().isConnected(), 5000);
        QCOMPARE(onClientThread([] { return fsworking(); }), std::optional<int16_t>(2));
        // Its aircraft is new to the link, as after loading an aircraft.
        const auto newPlane = onClientThread([] {
            qint16 word = -1;
            return readxbytes(2, NewPlane, &word) == 1 ? word : qint16(-1);
        });
        QCOMPARE(newPlane, std::optional<qint16>(0));
    }

    void packetsOfAnotherSenderAreNotMirrored()
    {
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed());
        m_fake->stopFeeding();
        // Another local user's process sends a packet of the right form to the port,
        // without this run's secret.
        m_fake->packetValues.insert(QStringLiteral("/position/latitude-deg"), 51.47);
        m_fake->sendPacket(m_session->feed().port(), FgFeed::newMarker());
        QTRY_COMPARE(m_session->feed().badPackets(), quint64(1));
        const auto latitude = onClientThread([] {
            qint64 raw = 0;
            return readxbytes(8, PlaneLatitude, &raw) == 1 ? latitudeFromRaw(raw) : -1.0;
        });
        QVERIFY(latitude && std::abs(*latitude - 21.3187) < 1e-6);
        QVERIFY(logged(m_log, QStringLiteral("without this run's marker")));
    }

    void propertyServerOfAnotherUserIsToldNothing()
    {
        // The server at FlightGear's port runs as another user. Making one needs a
        // second account, so the bridge is told to expect another user instead and
        // the (own) fake plays the impostor: the check and its refusal are the same.
        m_fake->closeProperties();
        m_session.reset();
        QVERIFY(m_fake->listen());
        m_fake->lines.clear();
        m_session = std::make_unique<BridgeSession>(Installation(m_dir->path()), m_log,
                                                    QStringLiteral("c172p"));
        m_session->properties().setServerOwner(::getuid() + 1);
        QString error;
        QVERIFY(m_session->start(0, m_fake->propsPort(), &error));
        QTRY_VERIFY(
            logged(m_log, QStringLiteral("served by another user (user id %1)").arg(::getuid())));
        // It is tried again every second; nothing is sent, nothing is taken from it.
        QTest::qWait(2 * FgProperties::ReconnectIntervalMs + 200);
        QVERIFY(m_fake->lines.isEmpty());
        QVERIFY(!m_session->properties().isConnected());
        QVERIFY(m_session->properties().aircraft().isEmpty());
        const auto refusals =
            std::count_if(m_log.messages().begin(), m_log.messages().end(), [](const QString &m) {
                return m.contains(QLatin1String("another user"));
            });
        QCOMPARE(refusals, 1);
    }

    void moduleInstalledLaterIsStarted()
    {
        // The bridge runs before Navoria has put its module into the Modules folder.
        const QString module = m_dir->filePath(QStringLiteral("Modules/FS6IPC.dll"));
        QVERIFY(QFile::rename(module, m_dir->filePath(QStringLiteral("FS6IPC.dll"))));
        const qsizetype before = m_log.messages().size();
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(logged(m_log, QStringLiteral("no module started")));
        QTest::qWait(4 * BridgeSession::SuperviseIntervalMs);
        const auto tries = std::count_if(
            m_log.messages().begin() + before, m_log.messages().end(), [](const QString &message) {
                return message.contains(QLatin1String("no module started"));
            });
        QCOMPARE(tries, 1);
        QVERIFY(!m_session->linkServed());

        QVERIFY(QFile::copy(QStringLiteral(FS6IPC_MODULE), module));
        QTRY_VERIFY(m_session->linkServed());
        QCOMPARE(onClientThread([] { return fsworking(); }), std::optional<int16_t>(2));
    }

    void staleOutputAloneKeepsTheLink()
    {
        // A FlightGear busy loading scenery sends nothing for a while but is still there.
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        m_fake->stopFeeding();
        QTest::qWait(BridgeSession::GoneAfterMs + 2 * BridgeSession::SuperviseIntervalMs);
        QVERIFY(m_session->linkServed());
    }

    void stoppedFlightGearIsGoneAfterABoundedAge()
    {
        // A stopped FlightGear (kill -STOP) keeps its property connection open.
        BridgeWindow window(*m_session);
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        QVERIFY(window.isVisible());
        m_fake->stopFeeding();
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->linkServed(), BridgeSession::StaleAfterMs + 1000);
        QVERIFY(m_session->properties().isConnected());
        QCOMPARE(onClientThread([] { return fsworking(); }), std::optional<int16_t>(0));
        // Its window goes too, which is how Navoria tells that the simulator is gone.
        QVERIFY(!window.isVisible());
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed());
        QVERIFY(window.isVisible());
    }

    void linkReadsThePositionAgainAfterAHang()
    {
        moddllcomms::installBinding(std::make_shared<ClientThreadComms>(),
                                    std::make_shared<EventLoopClock>());
        auto unbind = qScopeGuard([] { moddllcomms::installBinding(nullptr); });
        SimbridgeControl link;
        const double parked = m_fake->packetValues.value(QStringLiteral("/position/latitude-deg"));
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        link.FS98Connect();
        QVERIFY(link.FS98Talking());
        QVERIFY(std::abs(link.FS98PlaneLatitude() - parked) < 1e-6);

        // FlightGear hangs (kill -STOP): no packets, its property connection stays open.
        m_fake->stopFeeding();
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->linkServed(), BridgeSession::StaleAfterMs + 1000);
        // Navoria breaks the link and tries it again while FlightGear is gone.
        link.FS98Disconnect();
        QVERIFY(!link.FS98Talking());
        link.FS98Connect();
        QVERIFY(!link.FS98Talking());

        // FlightGear goes on with the aircraft parked where it was: the same position
        // in every packet.
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY_WITH_TIMEOUT((link.FS98Connect(), link.FS98Talking()), 5000);
        QVERIFY(std::abs(link.FS98PlaneLatitude() - parked) < 1e-6);
    }

    void writeFlightGearOverridesIsLogged()
    {
        m_fake->overriddenWith.insert(QStringLiteral("/autopilot/KAP140/locks/roll-axis"), "0");
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        QVERIFY(onClientThread([] {
                    const qint32 on = 1;
                    return writeDWORD(AutopilotMaster, &on);
                }) == std::optional<int16_t>(1));
        QTRY_VERIFY_WITH_TIMEOUT(
            logged(m_log, QStringLiteral("took /autopilot/KAP140/locks/roll-axis = 1 but holds 0")),
            3 * FgProperties::WatchMs);
        // The first read-back found the value taken.
        QVERIFY(!logged(m_log, QStringLiteral("did not take /autopilot/KAP140/locks/roll-axis")));
    }

    void writesReachFlightGearInOrder()
    {
        // In the air, where a move leaves the engine running.
        m_fake->packetValues.insert(QStringLiteral("/gear/gear[0]/wow"), 0);
        m_fake->packetValues.insert(QStringLiteral("/position/altitude-ft"), 3000);
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        const auto written = onClientThread([] {
            const qint32 paused = 1;
            const qint16 full = ThrottleFull;
            unsigned char position[16];
            qToLittleEndian(latitudeToRaw(21.325), position);
            qToLittleEndian(longitudeToRaw(-157.943), position + 8);
            return writeDWORD(Pause, &paused) == 1 &&
                   writexbytes(16, PlaneLatitude, position) == 1 &&
                   writexbytes(2, Throttle1, &full) == 1;
        });
        QVERIFY(written && *written);
        QTRY_VERIFY(m_fake->sets().size() >= 3 &&
                    m_fake->sets().constLast().startsWith(QLatin1String("set /controls/engines")));
        const QStringList sets = m_fake->sets();
        // FlightGear's own pause: the clock stops with the flight model.
        QCOMPARE(sets.first(), QStringLiteral("set /sim/freeze/master 1"));
        QVERIFY(sets.at(1).startsWith(QLatin1String("set /sim/freeze/clock ")));
        QVERIFY(sets.contains(QStringLiteral("set /sim/presets/latitude-deg 21.325")));
        QCOMPARE(sets.at(sets.size() - 2), QStringLiteral("run reposition"));
        QCOMPARE(sets.last(), QStringLiteral("set /controls/engines/current-engine/throttle 1"));
        // The command's own answer is not taken for the throttle's read-back.
        QTRY_VERIFY(m_fake->lines.contains(
            QStringLiteral("get /controls/engines/current-engine/throttle")));
        QTest::qWait(100);
        QVERIFY(!logged(m_log, QStringLiteral("did not take")));
    }

    void engineStartedAgainAfterAGroundMove()
    {
        // FlightGear leaves the c172p's engine off after it moved it on the ground.
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        QVERIFY(onClientThread([] {
                    const qint16 full = ThrottleFull;
                    unsigned char position[16];
                    qToLittleEndian(latitudeToRaw(21.325), position);
                    qToLittleEndian(longitudeToRaw(-157.943), position + 8);
                    return writexbytes(2, Throttle1, &full) +
                           writexbytes(16, PlaneLatitude, position);
                }) == std::optional<int16_t>(2));
        const QString start = QStringLiteral("set /engines/active-engine/auto-start 1");
        const QString end = QStringLiteral("set /engines/active-engine/auto-start 0");
        QTRY_VERIFY(m_fake->sets().contains(start));
        QVERIFY(m_fake->sets().indexOf(QStringLiteral("run reposition")) <
                m_fake->sets().indexOf(start));
        // The repair the move leaves running would hold the parking brake on.
        QVERIFY(m_fake->sets().indexOf(QStringLiteral("run reposition")) <
                m_fake->sets().indexOf(QStringLiteral("set /fdm/jsbsim/damage/repairing 0")));
        // Paused, FlightGear turns no engine: the start is kept on.
        m_fake->packetValues.insert(QStringLiteral("/sim/freeze/master"), 1);
        // A throttle written now (a takeoff's full throttle would keep the cold engine
        // from starting) waits for the start's end.
        const QString idle = QStringLiteral("set /controls/engines/current-engine/throttle 0");
        QVERIFY(onClientThread([] {
                    const qint16 throttle = 0;
                    return writexbytes(2, Throttle1, &throttle);
                }) == std::optional<int16_t>(1));
        QTest::qWait(BridgeSession::EngineStartDelayMs + 300);
        QVERIFY(!m_fake->sets().contains(end));
        QVERIFY(!m_fake->sets().contains(idle));
        // Running again, it runs (the fake says so all along): the starter is let go.
        m_fake->packetValues.insert(QStringLiteral("/sim/freeze/master"), 0);
        QTRY_VERIFY(m_fake->sets().contains(end));
        QVERIFY(m_fake->sets().indexOf(start) < m_fake->sets().indexOf(end));
        QVERIFY(m_fake->sets().contains(QStringLiteral("set /controls/switches/starter 0")));
        // The throttle the client set last, which the move and the start undid, is set
        // once the primer no longer feeds the engine.
        QVERIFY(!m_fake->sets().contains(idle));
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->sets().last(), idle,
                                  BridgeSession::EngineSettleMs + 2000);
    }

    // FlightGear started anew comes with the engine stopped, and the run script
    // starts it, holding the throttle just cracked until the primer is out of play:
    // a takeoff's full throttle written meanwhile is kept and set after that.
    void throttleWaitsForAStartMadeElsewhere()
    {
        m_fake->packetValues.insert(QStringLiteral("/engines/engine[0]/running"), 0);
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        const QString full = QStringLiteral("set /controls/engines/current-engine/throttle 1");
        const auto writeFullThrottle = [] {
            return onClientThread([] {
                const qint16 throttle = ThrottleFull;
                return writexbytes(2, Throttle1, &throttle);
            });
        };
        QCOMPARE(writeFullThrottle(), std::optional<int16_t>(1));
        // The script cranks it: it may run before the aircraft sets its primer in use,
        // and then runs on the primer for a while.
        m_fake->packetValues.insert(QStringLiteral("/engines/engine[0]/running"), 1);
        QTest::qWait(500);
        m_fake->packetValues.insert(QStringLiteral("/controls/engines/engine/use-primer"), 1);
        QTest::qWait(BridgeSession::EngineSettleMs);
        QVERIFY(!m_fake->sets().contains(full));
        m_fake->packetValues.insert(QStringLiteral("/controls/engines/engine/use-primer"), 0);
        QTRY_COMPARE(m_fake->sets().count(full), 1);
        // From then on a throttle goes to FlightGear at once, and the bridge started
        // nothing itself.
        const qsizetype before = m_fake->sets().size();
        QCOMPARE(writeFullThrottle(), std::optional<int16_t>(1));
        QTRY_COMPARE(m_fake->sets().size(), before + 1);
        QVERIFY(!m_fake->sets().contains(QStringLiteral("set /controls/switches/starter 1")));
    }

    // Navoria pauses FlightGear right after its runway placement: the start made
    // meanwhile turns nothing and the aircraft lets go of its starter, so it is
    // made again once FlightGear runs.
    void engineStartCaughtByAPauseIsMadeAgain()
    {
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        QVERIFY(onClientThread([] {
                    unsigned char position[16];
                    qToLittleEndian(latitudeToRaw(21.325), position);
                    qToLittleEndian(longitudeToRaw(-157.943), position + 8);
                    return writexbytes(16, PlaneLatitude, position);
                }) == std::optional<int16_t>(1));
        m_fake->packetValues.insert(QStringLiteral("/engines/engine[0]/running"), 0);
        m_fake->packetValues.insert(QStringLiteral("/sim/freeze/master"), 1);
        const QString start = QStringLiteral("set /engines/active-engine/auto-start 1");
        const QString end = QStringLiteral("set /engines/active-engine/auto-start 0");
        QTRY_COMPARE(m_fake->sets().count(start), 1);
        QTest::qWait(BridgeSession::EngineStartDelayMs + 300);
        QCOMPARE(m_fake->sets().count(start), 1);
        m_fake->packetValues.insert(QStringLiteral("/sim/freeze/master"), 0);
        QTRY_COMPARE(m_fake->sets().count(start), 2);
        // Let go first, so the aircraft sees the start switched on anew.
        QCOMPARE(m_fake->sets().count(end), 1);
        QVERIFY(m_fake->sets().lastIndexOf(end) < m_fake->sets().lastIndexOf(start));
        m_fake->packetValues.insert(QStringLiteral("/engines/engine[0]/running"), 1);
        QTRY_COMPARE(m_fake->sets().count(end), 2);
        QCOMPARE(m_fake->sets().count(start), 2);
    }

    // The runways are read in the background: here FlightGear's airport data comes
    // through a pipe that gives nothing until the link has been used meanwhile.
    void landingSwitchHandsTheAircraftToTheLanding()
    {
        const QString airports = m_dir->filePath(QStringLiteral("apt.dat"));
        QCOMPARE(::mkfifo(QFile::encodeName(airports), 0600), 0);
        bool fed = false;
        const auto feed = [&airports, &fed] {
            fed = true;
            QFile pipe(airports);
            return pipe.open(QIODevice::WriteOnly) && pipe.write(airportsFixture()) > 0;
        };
        // A reader left waiting for the pipe would hold the session's end.
        auto feedOnFailure = qScopeGuard([&] {
            if (!fed)
                feed();
        });
        m_session->readAirports(airports);
        // 4 NM before Honolulu's 08L, on its path, flying down it.
        const double westNm = 4;
        m_fake->packetValues.insert(QStringLiteral("/position/latitude-deg"), Phnl08LLatitude);
        m_fake->packetValues.insert(QStringLiteral("/position/longitude-deg"),
                                    Phnl08LLongitude -
                                        westNm / GeoMath::NmPerDegreeLatitude /
                                            std::cos(GeoMath::radians(Phnl08LLatitude)));
        m_fake->packetValues.insert(QStringLiteral("/position/altitude-ft"), 1340);
        m_fake->packetValues.insert(QStringLiteral("/orientation/heading-deg"), 90);
        m_fake->packetValues.insert(
            QStringLiteral("/instrumentation/airspeed-indicator/indicated-speed-kt"), 70);
        m_fake->packetValues.insert(QStringLiteral("/gear/gear[0]/wow"), 0);
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        const auto landingSwitch = [](quint8 on) {
            return onClientThread([on] {
                quint8 value = on;
                return writexbytes(1, LandingSwitch, &value);
            });
        };
        QCOMPARE(landingSwitch(1), std::optional<int16_t>(1));
        QTRY_VERIFY(logged(m_log, QStringLiteral("waits for FlightGear's runways")));
        const std::optional<double> latitude = onClientThread([] {
            qint64 raw = 0;
            return readxbytes(8, PlaneLatitude, &raw) == 1 ? latitudeFromRaw(raw) : -1.0;
        });
        QVERIFY(latitude && std::abs(*latitude - Phnl08LLatitude) < 1e-6);
        const QString final = QStringLiteral("set /autopilot/navoria/locks/landing 2");
        QVERIFY(!m_fake->sets().contains(final));
        QVERIFY(feed());
        QTRY_VERIFY(m_fake->sets().contains(final));
        QVERIFY(logged(m_log, QStringLiteral("read 6 runway ends of FlightGear's airports")));
        QVERIFY(logged(m_log, QStringLiteral("landing on runway 08L")));
        QVERIFY(m_fake->sets().contains(QStringLiteral("set /autopilot/KAP140/locks/roll-axis 0")));
        // While it flies, a client's autopilot switches leave the modes alone.
        QVERIFY(onClientThread([] {
                    const qint32 on = 1;
                    return writeDWORD(AutopilotMaster, &on);
                }) == std::optional<int16_t>(1));
        QTest::qWait(300);
        QVERIFY(
            !m_fake->sets().contains(QStringLiteral("set /autopilot/KAP140/locks/roll-axis 1")));
        // Switched off, the controllers let go.
        QCOMPARE(landingSwitch(0), std::optional<int16_t>(1));
        QTRY_VERIFY(
            m_fake->sets().contains(QStringLiteral("set /autopilot/navoria/locks/landing 0")));
        QVERIFY(!m_session->landing().flies());
    }

    // Ending the bridge ends a read of the airport data still under way: here the
    // data never ends.
    void endingStopsTheRunwaysRead()
    {
        const QString airports = m_dir->filePath(QStringLiteral("apt.dat"));
        QCOMPARE(::mkfifo(QFile::encodeName(airports), 0600), 0);
        m_session->readAirports(airports);
        // The writer learns from a failed write, not a signal, that the reader is gone.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        auto restore = qScopeGuard([previous] { std::signal(SIGPIPE, previous); });
        std::atomic<qint64> written = 0;
        std::thread endless([&airports, &written] {
            QFile pipe(airports);
            if (!pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            const QByteArray line("1000 Version - data cycle 2013.10\n");
            while (pipe.write(line) == line.size())
                written += line.size();
        });
        // Once the reader is well into the data.
        QTRY_VERIFY(written > 1 << 20);
        m_session.reset();
        endless.join();
    }

    void writtenPauseReadsBackBeforeFlightGearReportsIt()
    {
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        QVERIFY(onClientThread([] {
                    const qint32 paused = 1;
                    return writeDWORD(Pause, &paused);
                }) == std::optional<int16_t>(1));
        // Packets still saying "running" keep coming meanwhile.
        QTest::qWait(200);
        const auto readPause = [] {
            qint32 paused = -1;
            return readDWORD(Pause, &paused) == 1 ? paused : -1;
        };
        QCOMPARE(onClientThread(readPause), std::optional<qint32>(1));
        // FlightGear never reports it: after a while the link shows FlightGear's value.
        QTRY_COMPARE_WITH_TIMEOUT(onClientThread(readPause), std::optional<qint32>(0),
                                  int(FgMirror::HoldMs) + 1000);
    }

    void refusedWriteIsLogged()
    {
        m_fake->refused.insert(QStringLiteral("/sim/model/c172p/brake-parking"));
        m_fake->properties.insert(QStringLiteral("/sim/model/c172p/brake-parking"), "0");
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        QVERIFY(onClientThread([] {
                    const qint32 set = ParkingBrakeSet;
                    return writeDWORD(ParkingBrake, &set);
                }) == std::optional<int16_t>(1));
        QTRY_VERIFY(logged(m_log, QStringLiteral("did not take /sim/model/c172p/brake-parking")));
    }

    void unsendableWriteIsLogged()
    {
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        m_fake->closeProperties();
        QTRY_VERIFY(!m_session->properties().isConnected());
        QVERIFY(m_session->linkServed());
        QVERIFY(onClientThread([] {
                    const qint32 paused = 1;
                    return writeDWORD(Pause, &paused);
                }) == std::optional<int16_t>(1));
        QTRY_VERIFY(logged(m_log, QStringLiteral("not sent to FlightGear")));
        QVERIFY(logged(m_log, QStringLiteral("/sim/freeze/master")));
    }

    void floodOfUnsendableWritesIsSummed()
    {
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->linkServed() && m_session->properties().isConnected());
        m_fake->closeProperties();
        QTRY_VERIFY(!m_session->properties().isConnected());
        const qsizetype before = m_log.messages().size();
        QVERIFY(onClientThread([] {
                    int written = 0;
                    for (qint32 i = 0; i < 500; ++i) {
                        const qint32 paused = i % 2;
                        const qint16 aileron = qint16(i);
                        written += writeDWORD(Pause, &paused) + writexbytes(2, Aileron, &aileron);
                    }
                    return written;
                }) == std::optional<int>(1000));
        QTest::qWait(100);
        // One line for each path (the pause sets two); the repeats are counted and
        // summed up later.
        QCOMPARE(m_log.messages().size() - before, qsizetype(3));
    }

    void speedDialogStopsTheAircraft()
    {
        m_fake->startFeeding(m_session->feed().port());
        QTRY_VERIFY(m_session->properties().isConnected());
        BridgeWindow window(*m_session);
        window.show();
        PublishedWindows published;
        WindowService service(published);
        const QString endpoint = m_dir->filePath(QStringLiteral("windows"));
        QString error;
        QVERIFY2(service.listen(endpoint, &error), qPrintable(error));

        const auto done = onClientThread([endpoint] {
            platform::SimWindowsClient desktop(endpoint);
            const platform::WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            const auto motion = desktop.subMenu(desktop.subMenu(desktop.menuBar(main), 2), 2);
            const int id = desktop.menuItemId(motion, 1);
            if (!main || id <= 0 || !desktop.sendCommand(main, id, 800))
                return false;
            const platform::WindowHandle dialog =
                desktop.findWindow(platform::dialogClass(), QString());
            return dialog && desktop.owner(dialog) == main &&
                   desktop.dialogItem(dialog, SpeedDialog::CurrentSpeedId) &&
                   desktop.setText(desktop.dialogItem(dialog, SpeedDialog::NewSpeedId),
                                   QStringLiteral("0")) &&
                   desktop.sendCommand(dialog, platform::OkButtonId, 800);
        });
        QVERIFY(done && *done);
        QTRY_VERIFY(m_fake->sets().contains(QStringLiteral("set /velocities/uBody-fps 0")));
        // The read-out names FlightGear's aircraft once it is reported.
        QTRY_VERIFY(window.readout().contains(QLatin1String("c172p")));
    }

    void aircraftIsAskedAgainWhileFlightGearStarts()
    {
        // A restarted FlightGear takes connections before its aircraft is loaded.
        m_fake->closeProperties();
        m_fake->properties.insert(QStringLiteral("/sim/aircraft"), QByteArray());
        m_session.reset();
        m_session = std::make_unique<BridgeSession>(Installation(m_dir->path()), m_log,
                                                    QStringLiteral("ufo"));
        QVERIFY(m_fake->listen());
        QString error;
        QVERIFY(m_session->start(0, m_fake->propsPort(), &error));
        QTRY_VERIFY(m_session->properties().isConnected());
        QTRY_VERIFY(logged(m_log, QStringLiteral("no usable aircraft yet")));
        m_fake->properties.insert(QStringLiteral("/sim/aircraft"), "c172p");
        QTRY_COMPARE_WITH_TIMEOUT(m_session->table().profile().name, QStringLiteral("c172p"),
                                  2 * FgProperties::AircraftRetryMs + 1000);
        QCOMPARE(m_session->table().profile().autopilot, AutopilotKind::Kap140);
    }

    void installLaysOutTheBridgeAsTheSimulator()
    {
        QTemporaryDir dir;
        const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
        const QString folder = dir.filePath(QStringLiteral("fs98"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NAVORIA_REGISTRY"), registryFile);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(FGBRIDGE_PROGRAM), {QStringLiteral("--install"), folder});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);

        const Installation installation(folder);
        const QString entry =
            platform::FileRegistry(registryFile)
                .readString(platform::RootKey::LocalMachine, Installation::registryKey(),
                            Installation::registryValue());
        QCOMPARE(entry, QDir(folder).absolutePath() + QStringLiteral("/fltsim98.exe,1"));
        QFile copied(installation.programPath());
        QFile original(QStringLiteral(FGBRIDGE_PROGRAM));
        QVERIFY(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QVERIFY(copied.readAll() == original.readAll());
        QCOMPARE(installation.startingAircraft(), QStringLiteral("Cessna Skylane 182S"));
    }

    void protocolFileIsWritten()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Protocol/navoria.xml"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Protocol")));
        QCOMPARE(QProcess::execute(QStringLiteral(FGBRIDGE_PROGRAM),
                                   {QStringLiteral("--write-protocol"), file}),
                 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray xml = written.readAll();
        // A new secret each time, which only its owner can read.
        const std::optional<QByteArray> marker = FgFeed::markerOf(xml);
        QVERIFY(marker);
        QCOMPARE(xml, FgFeed::protocolXml(FgPropertyTable().fedRows(), *marker));
        QCOMPARE(written.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(FgProtocolFile::readMarker(file, nullptr), marker);
        QVERIFY(FgProtocolFile::write(file, nullptr) != marker);
    }

    void unsafeProtocolFileGivesNoSecret_data()
    {
        QTest::addColumn<std::function<QString(const QString &)>>("spoil");
        QTest::addColumn<QString>("why");
        QTest::newRow("readable by others") << std::function([](const QString &file) {
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
            return file;
        }) << QStringLiteral("can be read by other users");
        QTest::newRow("a link") << std::function([](const QString &file) {
            const QString link = file + QStringLiteral(".link");
            QFile::link(file, link);
            return link;
        }) << QStringLiteral("not a file of this user's own");
        QTest::newRow("missing") << std::function([](const QString &file) {
            QFile::remove(file);
            return file;
        }) << QStringLiteral("is missing");
        QTest::newRow("not ours") << std::function([](const QString &file) {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write("<PropertyList/>");
            return file;
        }) << QStringLiteral("no marker");
    }

    void unsafeProtocolFileGivesNoSecret()
    {
        QFETCH(std::function<QString(const QString &)>, spoil);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("navoria.xml"));
        QVERIFY(FgProtocolFile::write(file, nullptr));
        QString error;
        QVERIFY(!FgProtocolFile::readMarker(spoil(file), &error));
        QVERIFY2(error.contains(why), qPrintable(error));
    }

private:
    QString m_endpoint;
    SimLog m_log;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeFlightGear> m_fake;
    std::unique_ptr<BridgeSession> m_session;
};

QTEST_MAIN(TestFgSession)
#include "test_fgsession.moc"
