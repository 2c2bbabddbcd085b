// SPDX-License-Identifier: GPL-3.0-or-later
// One FlyMe update tick against the running stand-in: the simulator window
// check, the aircraft's position read into the departure, the course computed
// and the autopilot heading, altitude, vertical speed and throttles written, all
// through the real link. Prints the wall time and this process's processor time
// per tick. Run from the build folder: bench/bench_flyme (headless).

#include "automation/CourseFollowing.h"
#include "BenchTimer.h"
#include "FixtureStore.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "StandInSimulator.h"
#include "VanelinkLibrary.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cstdio>
#include <ctime>

namespace {

double processCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

bool connectWithin(SimbridgeControl &link, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        link.FS98Connect();
        if (link.FS98Talking())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StandInSimulator simulator;
    const QString folder = simulator.install(QStringLiteral("sim"), QStringLiteral(MODULE_FILE));
    if (!simulator.start(folder, 6000, 1)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    qputenv("NAVORIA_SIM_WINDOWS", QFile::encodeName(simulator.windowsEndpoint()));
    const QString program = simulator.path(QStringLiteral("navoria"));
    QDir().mkpath(program);
    writeFixtureStore(program);
    moddllcomms::installBinding(
        std::make_shared<VanelinkLibrary>(QStringLiteral(NAVORIA_PROGRAM_FOLDER)));

    ProgramHub strip;
    QString error;
    if (!strip.load(program, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    fommain &screen = *strip.mainScreen();
    SimbridgeControl &link = *screen.simbridge();
    if (!connectWithin(link, 20000)) {
        std::fprintf(stderr, "the link did not connect\n");
        return 1;
    }
    const RoutePanel &to = screen.panel(Destination);
    screen.selectEntry(to.cbolocations, 0);
    CourseFollowing &cf = screen.coursefollowing();
    cf.setheadingmode(HeadingMode::FlyMe);
    cf.timflyme()->stop(); // the bench drives the ticks itself
    strip.flags().updatesuspended = false;
    cf.scrupdate()->setValue(1);

    constexpr int Ticks = 200;
    const double cpuBefore = processCpuMicroseconds();
    const bench::Figures wall =
        bench::measure("FlyMe update tick (wall)", Ticks, 1, [&] { cf.updatetick_Timer(); });
    const double cpuPerTick = (processCpuMicroseconds() - cpuBefore) / Ticks;
    std::printf("%-40s mean %10.3f us\n", "FlyMe update tick (this process's CPU)", cpuPerTick);
    const bool flew = cf.headingmode() == HeadingMode::FlyMe && strip.flags().updatetick == 0;
    link.FS98Disconnect();
    if (!flew || wall.medianMicroseconds <= 0) {
        std::fprintf(stderr, "the ticks did not all update\n");
        return 1;
    }
    return 0;
}
