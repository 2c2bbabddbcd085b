// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator window driver against the simulator stand-in's window service:
// the speed command really stops the aircraft. The driver runs on a thread of its
// own, as it would in another process, while the stand-in answers on this one.

#include "automation/SimulatorWindow.h"
#include "PublishedWindows.h"
#include "SimFixture.h"
#include "SimMainWindow.h"
#include "SimWindowsClient.h"
#include "WindowService.h"

#include <QTest>

// Qt Test calls init before and cleanup after each test function, so both tests get a new session,
// main window and service.
class TestSimulatorWindowStandIn : public QObject
{
    Q_OBJECT

private slots:
    // The session must be started first, as the window is built on it. The service listens last,
    // when the window a client will ask for is already shown.
    void init()
    {
        m_sim.start();
        m_window = std::make_unique<SimMainWindow>(*m_sim.session);
        m_window->show();
        m_service = std::make_unique<WindowService>(m_published);
        m_endpoint = m_sim.dir.filePath(QStringLiteral("windows"));
        QString error;
        QVERIFY2(m_service->listen(m_endpoint, &error), qPrintable(error));
    }

    // Takes things down in reverse order: the service first, so no request arrives while the
    // window goes, then the window, which refers to the session.
    void cleanup()
    {
        m_service.reset();
        m_window.reset();
        m_sim.session.reset();
    }

    void speedCommandStopsTheAircraft()
    {
        // Starting from a moving aircraft makes the final 0.0 proof that the command worked.
        m_sim.session->simulation().setSpeed(120);
        QCOMPARE(qRound(m_sim.session->simulation().status().airspeedKnots), 120);

        struct Outcome
        {
            bool available = false;
            bool stopped = false;
            bool stillAvailable = false;
        };
        // A copy for the lambda, so the client thread does not touch the members of this object.
        const QString endpoint = m_endpoint;
        const auto outcome = onClientThread([endpoint] {
            platform::SimWindowsClient desktop(endpoint);
            ProgramFlags flags;
            SimulatorWindow sim(desktop, flags);
            Outcome result;
            // The order matters: minimisedcheck notes the main window that checkfordialog then
            // relies on.
            result.available = sim.minimisedcheck() && sim.checkfordialog();
            result.stopped = sim.speedtozero();
            result.stillAvailable = sim.flightsim() && sim.checkfordialog();
            return result;
        });
        // Without a value the client thread delivered no outcome, and the checks below would have
        // nothing to read.
        QVERIFY(outcome.has_value());
        QVERIFY(outcome->available);
        QVERIFY(outcome->stopped);
        QCOMPARE(m_sim.session->simulation().status().airspeedKnots, 0.0);
        // The dialog closed when confirmed, so nothing of the simulator blocks.
        QVERIFY(outcome->stillAvailable);
    }

    void minimisedSimulatorIsUnavailable()
    {
        m_window->showMinimized();
        const QString endpoint = m_endpoint;
        const auto checks = onClientThread([endpoint] {
            platform::SimWindowsClient desktop(endpoint);
            ProgramFlags flags;
            SimulatorWindow sim(desktop, flags);
            return std::pair(sim.flightsim(), sim.minimisedcheck());
        });
        QVERIFY(checks.has_value());
        // A minimised simulator is still found by flightsim; it is minimisedcheck that reports it
        // as unavailable.
        QVERIFY(checks->first);
        QVERIFY(!checks->second);
    }

private:
    SimFixture m_sim;
    PublishedWindows m_published;
    std::unique_ptr<SimMainWindow> m_window;
    std::unique_ptr<WindowService> m_service;
    QString m_endpoint;
};

QTEST_MAIN(TestSimulatorWindowStandIn)
#include "test_simulatorwindow_standin.moc"
