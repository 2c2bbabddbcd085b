// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator stand-in as Navoria meets it: installed into a folder, started
// headless, reached through the comms library. With FS6IPC.dll in its Modules
// folder the link works and a written autopilot heading turns the aircraft;
// without it the link never answers.

#include "GeoMath.h"
#include "MapLayout.h"
#include "SimWindowsClient.h"
#include "StandInSimulator.h"
#include "vanelink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

int signedTurn(double from, double to)
{
    return int(std::lround(GeoMath::signedDifference(to, from)));
}

} // namespace

class TestSimulatorEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_simulator.isValid()); }

    void cleanup()
    {
        stopit();
        m_simulator.stop();
    }

    void withTheModuleTheLinkWorksAndTheAutopilotTurns()
    {
        const QString folder =
            m_simulator.install(QStringLiteral("with"), QStringLiteral(MODULE_FILE));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Modules/FS6IPC.dll")));
        QVERIFY(m_simulator.start(folder));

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
        const QString folder = m_simulator.install(QStringLiteral("without"));
        QVERIFY(m_simulator.start(folder));
        // Once its windows answer, the simulator has loaded its (no) modules.
        platform::SimWindowsClient windows(m_simulator.windowsEndpoint());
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

    StandInSimulator m_simulator;
};

QTEST_GUILESS_MAIN(TestSimulatorEndToEnd)
#include "test_simulator_endtoend.moc"
