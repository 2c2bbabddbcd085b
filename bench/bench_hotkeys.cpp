// SPDX-License-Identifier: GPL-3.0-or-later
// The processor cost of the hot keys' poll with no key down: the strip's timer
// reading the keyboard from the X11 display for a stretch of time, against the
// same event loop without the timer. Reports this process's share of one core
// and, when XSERVER_PID names the X server, the server's share too (each reading
// is a round trip it answers).
//   bench_hotkeys [seconds, default 60]      (needs DISPLAY; see bench/hotkeys-idle.sh)
// Goal: the poll under 0.5 % of one core.

#include "BenchTimer.h"
#include "Platform.h"
#include "shell/ProgramFlags.h"
#include "strip/HotKeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Processor seconds (user and system) of another process, from /proc; -1 when unknown.
double otherProcessSeconds(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Stretch
{
    double ownSeconds = 0;
    double serverSeconds = -1;
};

// Runs the event loop for a stretch of wall time and returns the processor time spent.
Stretch runFor(int seconds, qint64 serverPid)
{
    const double ownBefore = processSeconds();
    const double serverBefore = otherProcessSeconds(serverPid);
    QTimer::singleShot(seconds * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    Stretch s;
    s.ownSeconds = processSeconds() - ownBefore;
    const double serverAfter = otherProcessSeconds(serverPid);
    if (serverBefore >= 0 && serverAfter >= 0)
        s.serverSeconds = serverAfter - serverBefore;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const qint64 serverPid = qEnvironmentVariableIntValue("XSERVER_PID");

    ProgramFlags flags;
    HotKeys keys(flags, platform::systemKeyState(), nullptr);
    if (!keys.available()) {
        std::fprintf(stderr, "%s\n", qPrintable(keys.unavailableReason()));
        return 1;
    }
    int ran = 0;
    for (int i = 0; i < HotKeys::CommandCount; ++i)
        keys.setRunner(static_cast<HotKeys::Command>(i), {nullptr, [&ran] { ++ran; }});
    int ticks = 0;
    QObject::connect(keys.timkeys(), &QTimer::timeout, &app, [&ticks] { ++ticks; });

    // One reading on its own: wall time, and processor time over many readings.
    auto reader = platform::systemKeyState();
    bench::measure("one keyboard reading (XQueryKeymap)", 50, 200,
                   [&reader] { (void)reader->downKeys(); });
    const int readings = 5000;
    const double before = processSeconds();
    for (int i = 0; i < readings; ++i)
        (void)reader->downKeys();
    std::printf("processor time per reading: %.1f us\n",
                1e6 * (processSeconds() - before) / readings);

    keys.timkeys()->stop();
    const Stretch idle = runFor(seconds, serverPid);
    // The same timer waking the loop without reading the keyboard: what the wake-ups cost.
    QTimer empty;
    empty.setInterval(HotKeys::PollIntervalMs);
    QObject::connect(&empty, &QTimer::timeout, &app, [] {});
    empty.start();
    const Stretch waking = runFor(seconds, serverPid);
    empty.stop();
    keys.timkeys()->start();
    const Stretch polling = runFor(seconds, serverPid);

    const auto share = [seconds](double spent) { return 100.0 * spent / seconds; };
    std::printf("poll interval %d ms, %d ticks in %d s, commands run: %d\n",
                HotKeys::PollIntervalMs, ticks, seconds, ran);
    std::printf("navoria side: idle %.3f %%, polling %.3f %%, poll cost %.3f %% of one core "
                "(%.1f us per tick)\n",
                share(idle.ownSeconds), share(polling.ownSeconds),
                share(polling.ownSeconds - idle.ownSeconds),
                ticks > 0 ? 1e6 * (polling.ownSeconds - idle.ownSeconds) / ticks : 0.0);
    std::printf("of which the timer's wake-ups alone: %.3f %% of one core\n",
                share(waking.ownSeconds - idle.ownSeconds));
    if (idle.serverSeconds >= 0 && polling.serverSeconds >= 0)
        std::printf("X server side: idle %.3f %%, polling %.3f %%, poll cost %.3f %% of one core\n",
                    share(idle.serverSeconds), share(polling.serverSeconds),
                    share(polling.serverSeconds - idle.serverSeconds));
    return 0;
}
