// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's link control against the running simulator stand-in:
// connecting, taking the aircraft's position as the departure, and turning the
// aircraft with the autopilot heading; a simulator stopped and continued.

#include "automation/SimulatorWindow.h"
#include "FixtureStore.h"
#include "GeoMath.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "nav/Coordinates.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "SimWindowsClient.h"
#include "StandInSimulator.h"
#include "VanelinkLibrary.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {} // namespace

class TestLinkEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void fliesTheStandInFromTheMainScreen()
    {
        QVERIFY(m_simulator.isValid());
        const QString folder =
            m_simulator.install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
        QVERIFY(m_simulator.start(folder, 5500));

        // Navoria's program folder with a store; vanelink from the build's program folder.
        const QString program = m_simulator.path(QStringLiteral("navoria"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(!writeFixtureStore(program).isEmpty());
        moddllcomms::installBinding(
            std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));

        ProgramHub strip;
        QString error;
        QVERIFY2(strip.load(program, &error), qPrintable(error));
        fommain &screen = *strip.mainScreen();
        SimbridgeControl *link = screen.simbridge();
        // The simulator may still be starting when the screen loads.
        QTRY_VERIFY_WITH_TIMEOUT((link->FS98Connect(), link->FS98Talking()), 20000);

        QTest::mouseClick(screen.cmdgetposition(), Qt::LeftButton);
        const RoutePanel &departure = screen.panel(Departure);
        const MinuteCoordinate latitude = MinuteCoordinate::fromSignedDegrees(
            link->FS98PlaneLatitude(), hemisphere::North, hemisphere::South);
        QCOMPARE(departure.lblnorthsouth->text(), latitude.letter);
        QCOMPARE(departure.lblnorthsouthd->text(), QString::number(latitude.degrees));
        QVERIFY(std::abs(departure.lblrunwayelev->text().toInt() - 5500) < 300);

        // A magnetic autopilot heading 90 degrees to the right of the present one.
        const double start = link->FS98PlaneHeading();
        const double variation = link->FS98MagDec();
        const float wanted = float(std::fmod(start - variation + 90.0 + 360.0, 360.0));
        link->setFS98APHeading(wanted);
        link->setFS98APHeadingHold(true);
        link->setFS98APMaster(true);
        QTRY_VERIFY_WITH_TIMEOUT(GeoMath::signedDifference(link->FS98PlaneHeading(), start) > 45,
                                 30000);

        link->FS98Disconnect();
        QVERIFY(!link->FS98Talking());
        m_simulator.stop();
    }

    void stoppedSimulatorAndItsReturn()
    {
        QVERIFY(m_simulator.isValid());
        const QString folder =
            m_simulator.install(QStringLiteral("stopped"), QStringLiteral(MODULE_FILE));
        QVERIFY(m_simulator.start(folder, 3000));
        moddllcomms::installBinding(
            std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
        SimbridgeControl link;
        QTRY_VERIFY_WITH_TIMEOUT((link.FS98Connect(), link.FS98Talking()), 20000);
        ProgramFlags flags;
        platform::SimWindowsClient windows(m_simulator.windowsEndpoint());
        SimulatorWindow window(windows, flags);
        QTRY_VERIFY_WITH_TIMEOUT(window.flightsim(), 10000);

        QVERIFY(m_simulator.signal(SIGSTOP));
        // The first access waits out the link's time limit; those after it, the
        // top-speed timer's included, fail at once and say why.
        QCOMPARE(link.FS98PlaneIAS(), 0.0);
        QCOMPARE(link.lastError(), int(simbridge::SimulatorNotAnswering));
        for (int tick = 0; tick < 5; ++tick) {
            link.timtopspeed_Timer();
            QCOMPARE(link.FS98PlaneLatitude(), 0.0);
            QCOMPARE(link.lastError(), int(simbridge::SimulatorNotAnswering));
        }
        QVERIFY(link.FS98Talking());
        QVERIFY(!window.flightsim());
        QVERIFY(!window.minimisedcheck());
        QVERIFY(!window.speedtozero());

        // Continued, it is found again without a new connect.
        QVERIFY(m_simulator.signal(SIGCONT));
        QTRY_VERIFY_WITH_TIMEOUT(link.FS98PlaneIAS() > 0 && link.lastError() == 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.flightsim(), 10000);
        link.FS98Disconnect();
        QVERIFY(!link.FS98Talking());
    }

private:
    StandInSimulator m_simulator;
};

QTEST_MAIN(TestLinkEndToEnd)
#include "test_link_endtoend.moc"
