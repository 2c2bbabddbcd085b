// SPDX-License-Identifier: GPL-3.0-or-later
// What a simulator that has stopped answering costs the user interface: the link
// control through vanelink against a module whose serving thread is blocked, as a
// stopped simulator's would be. Prints the first (bounded) wait, then how long the
// program's periodic link work blocks per second while the simulator stays silent,
// and how soon the link is back once it answers again. Goal: under 50 ms per second.

#include "moddllcomms.h"
#include "ModuleTestHost.h"
#include "SimbridgeControl.h"
#include "VanelinkLibrary.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

QByteArray latitudeWord(double degrees)
{
    const qint64 units = qint64(degrees * 5000875.0 / 45.0 * 4294967296.0);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((units >> (8 * i)) & 0xFF);
    return bytes;
}

// One second of the program's link work while flying to the destination: the
// position read of getcurlocation and the autopilot words of newheading; every
// fourth second the top-speed tick as well.
void oneSecondOfWork(SimbridgeControl &control, int second)
{
    control.FS98PlaneLatitude();
    control.FS98PlaneLongitude();
    control.FS98PlaneAltitude();
    control.setFS98APHeading(90);
    control.setFS98APAltitude(5000);
    control.setFS98APVerticalSpeed(500);
    if (second % 4 == 0)
        control.timtopspeed_Timer();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = QStringLiteral(NAVORIA_PROGRAM_FOLDER);
    ModuleTestHost host(folder);
    if (const QString problem = host.servePrivately("bench-silentlink"); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    host.setMapBytes(0x560, latitudeWord(47.5));
    moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(folder));
    SimbridgeControl control;
    control.FS98Connect();
    if (!control.FS98Talking()) {
        std::fprintf(stderr, "the control did not connect\n");
        return 1;
    }

    host.freeze();
    QElapsedTimer timer;
    timer.start();
    control.FS98PlaneLatitude();
    std::printf("%-48s %8lld ms\n", "first access to the stopped simulator", timer.elapsed());

    constexpr int Seconds = 20;
    qint64 blocked = 0;
    qint64 worst = 0;
    for (int second = 0; second < Seconds; ++second) {
        timer.start();
        oneSecondOfWork(control, second);
        const qint64 spent = timer.nsecsElapsed() / 1000;
        blocked += spent;
        worst = std::max(worst, spent);
    }
    std::printf("%-48s %8.3f ms\n", "blocked per second while it stays stopped",
                double(blocked) / Seconds / 1000.0);
    std::printf("%-48s %8.3f ms\n", "longest second", double(worst) / 1000.0);

    host.thaw();
    timer.start();
    int accesses = 0;
    do {
        ++accesses;
        control.FS98PlaneLatitude();
    } while (control.lastError() != 0 && timer.elapsed() < 10000);
    std::printf("%-48s %8lld ms (%d accesses)\n", "back after it answers again", timer.elapsed(),
                accesses);
    control.FS98Disconnect();
    host.stop();
    return control.lastError() == 0 ? 0 : 1;
}
