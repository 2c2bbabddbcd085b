// SPDX-License-Identifier: GPL-3.0-or-later
// How long one course-following tick blocks the interface when the simulator
// stops: the window check, then the position reads and an autopilot write,
// against the running stand-in stopped with SIGSTOP either before a tick or
// between its window check and its reads. Prints the longest tick of each case
// and of the first two together (an overdue timer fires again at once), and
// the time until both are back after SIGCONT. Goal: nothing over 6 s.

#include "automation/SimulatorWindow.h"
#include "moddllcomms.h"
#include "SimbridgeControl.h"
#include "SimWindowsClient.h"
#include "StandInSimulator.h"
#include "VanelinkLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Tries until done or limitMs have passed; false when it never was.
bool within(qint64 limitMs, const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// One tick as the update timer runs it; stop, when given, runs between the
// window check and the reads. Milliseconds it took.
qint64 tick(SimulatorWindow &window, SimbridgeControl &link, const std::function<void()> &stop)
{
    QElapsedTimer timer;
    timer.start();
    if (window.flightsim()) {
        if (stop)
            stop();
        link.FS98PlaneLatitude();
        link.FS98PlaneLongitude();
        link.setFS98APHeading(90);
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    StandInSimulator simulator;
    const QString folder =
        simulator.install(QStringLiteral("stopped-tick"), QStringLiteral(MODULE_FILE));
    if (!simulator.start(folder)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    moddllcomms::installBinding(
        std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));
    SimbridgeControl link;
    ProgramFlags flags;
    platform::SimWindowsClient windows(simulator.windowsEndpoint());
    SimulatorWindow window(windows, flags);
    if (!within(20000, [&] { return (link.FS98Connect(), link.FS98Talking()); }) ||
        !within(10000, [&] { return window.flightsim(); })) {
        std::fprintf(stderr, "the stand-in did not answer\n");
        return 1;
    }

    const std::function<void()> stop = [&simulator] { simulator.signal(SIGSTOP); };
    for (const bool duringTick : {false, true}) {
        if (!duringTick)
            stop();
        // An overdue timer fires again at once, so the first two ticks block the
        // interface back to back.
        qint64 worst = 0;
        qint64 firstTwo = 0;
        for (int second = 0; second < 5; ++second) {
            const qint64 spent =
                tick(window, link, duringTick && second == 0 ? stop : std::function<void()>());
            worst = std::max(worst, spent);
            if (second < 2)
                firstTwo += spent;
        }
        std::printf("%-52s %8lld ms\n",
                    duringTick ? "longest tick, stopped between check and reads"
                               : "longest tick, stopped before the tick",
                    worst);
        std::printf("%-52s %8lld ms\n", "first two ticks together", firstTwo);

        simulator.signal(SIGCONT);
        QElapsedTimer back;
        back.start();
        if (!within(10000, [&] {
                link.FS98PlaneLatitude();
                return link.lastError() == 0 && window.flightsim();
            })) {
            std::fprintf(stderr, "the stand-in did not come back\n");
            return 1;
        }
        std::printf("%-52s %8lld ms\n", "back after SIGCONT", back.elapsed());
    }
    link.FS98Disconnect();
    simulator.stop();
    return 0;
}
