// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator stand-in as Navoria meets it: installed into a folder, started
// headless, reached through the comms library. With FS6IPC.dll in its Modules
// folder the link works and a written autopilot heading turns the aircraft;
// without it the link never answers.

#include "MapLayout.h"
#include "SimWindowsClient.h"
#include "vanelink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

int signedTurn(double from, double to)
{
    const double turn = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return int(std::lround(turn));
}

} // namespace

class TestSimulatorEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Private sockets, so a simulator the user runs is left alone.
        qputenv("NAVORIA_SIM_LINK",
                QByteArray("endtoend-") + QByteArray::number(QCoreApplication::applicationPid()));
    }

    void cleanup()
    {
        stopit();
        if (m_simulator.state() != QProcess::NotRunning) {
            // Asked to end, it removes its sockets; killed, it would leave them.
            m_simulator.terminate();
            if (!m_simulator.waitForFinished(10000)) {
                m_simulator.kill();
                m_simulator.waitForFinished(10000);
            }
        }
    }

    void withTheModuleTheLinkWorksAndTheAutopilotTurns()
    {
        const QString folder = install(QStringLiteral("with"));
        QVERIFY(QFile::copy(QStringLiteral(MODULE_FILE),
                            folder + QStringLiteral("/Modules/FS6IPC.dll")));
        start(folder);

        QTRY_COMPARE_WITH_TIMEOUT(fsworking(), qint16(2), 20000);
        QCOMPARE(startit(), qint16(0));

        qint32 raw = 0;
        QCOMPARE(readDWORD(MapLayout::PlaneHeading, &raw), qint16(1));
        const double startHeading = MapLayout::decodeHeading(raw);
        qint32 variationRaw = 0;
        QCOMPARE(readDWORD(MapLayout::MagneticVariation, &variationRaw), qint16(1));
        const double variation = MapLayout::magneticVariationFromRaw(variationRaw);

        // A heading 90 degrees to the right of the present one, magnetic.
        const double wanted = std::fmod(startHeading - 1 - variation + 90 + 360, 360);
        const qint32 wantedRaw = MapLayout::autopilotHeadingToRaw(wanted);
        QCOMPARE(writeDWORD(MapLayout::AutopilotHeading, &wantedRaw), qint16(1));
        const unsigned char on = 1;
        QCOMPARE(writexbytes(1, MapLayout::AutopilotHeadingHold, &on), qint16(1));

        qint32 readBack = 0;
        QCOMPARE(readDWORD(MapLayout::AutopilotHeading, &readBack), qint16(1));
        QCOMPARE(readBack, wantedRaw);
        // The aircraft turns right toward it.
        QTRY_VERIFY_WITH_TIMEOUT(currentTurnFrom(startHeading) > 45, 30000);
    }

    void withoutTheModuleTheLinkNeverWorks()
    {
        const QString folder = install(QStringLiteral("without"));
        start(folder);
        // Once its windows answer, the simulator has loaded its (no) modules.
        platform::SimWindowsClient windows(m_windowsEndpoint);
        QTRY_VERIFY_WITH_TIMEOUT(
            windows.findWindow(std::nullopt, QStringLiteral("Microsoft Flight Simulator 98")),
            20000);
        QVERIFY(fsworking() != 2);
        QCOMPARE(startit(), qint16(1));
        QFile log(folder + QStringLiteral("/fltsim98.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("no link will answer"));
    }

private:
    int currentTurnFrom(double startHeading)
    {
        qint32 raw = 0;
        if (readDWORD(MapLayout::PlaneHeading, &raw) != 1)
            return 0;
        return signedTurn(startHeading, MapLayout::decodeHeading(raw));
    }

    QString install(const QString &name)
    {
        const QString folder = m_dir.filePath(name);
        QProcess installer;
        installer.setProcessEnvironment(environment());
        installer.start(QStringLiteral(SIM_PROGRAM), {QStringLiteral("--install"), folder});
        if (!installer.waitForFinished(30000) || installer.exitCode() != 0)
            qWarning() << "install failed:" << installer.readAllStandardError();
        return folder;
    }

    void start(const QString &folder)
    {
        m_windowsEndpoint = folder + QStringLiteral("/windows.socket");
        m_simulator.setProcessEnvironment(environment());
        m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_simulator.start(folder + QStringLiteral("/fltsim98.exe"),
                          {QStringLiteral("--folder"), folder, QStringLiteral("--in-flight"),
                           QStringLiteral("3000"), QStringLiteral("--time-acceleration"),
                           QStringLiteral("8"), QStringLiteral("--windows-endpoint"),
                           m_windowsEndpoint});
        QVERIFY(m_simulator.waitForStarted(10000));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NAVORIA_REGISTRY"),
                           m_dir.filePath(QStringLiteral("registry.ini")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    QTemporaryDir m_dir;
    QProcess m_simulator;
    QString m_windowsEndpoint;
};

QTEST_GUILESS_MAIN(TestSimulatorEndToEnd)
#include "test_simulator_endtoend.moc"
