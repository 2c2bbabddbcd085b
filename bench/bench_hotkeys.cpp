// SPDX-License-Identifier: GPL-3.0-or-later
// The processor cost of the hot keys with no key down, over a stretch of time
// each: the event loop alone; the hot keys as they run where the X server
// reports key presses (the keyboard rests unread until a key goes down); the
// hot keys polling every tick, as where no such news exists; and a bare timer
// of the same interval, to part the wake-ups from the readings. Reports this
// process's share of one core and, when XSERVER_PID names the X server, the
// server's share too (each reading is a round trip it answers).
//   bench_hotkeys [seconds per stretch, default 60]   (needs DISPLAY; see bench/hotkeys-idle.sh)
// Goal: under 0.5 % of one core with no key down.

#include "BenchTimer.h"
#include "kit/ProgramFlags.h"
#include "Platform.h"
#include "strip/HotKeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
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

// The desktop's keyboard without its news, so that every tick reads it.
class PollingOnly : public platform::KeyState
{
public:
    explicit PollingOnly(std::unique_ptr<platform::KeyState> keys)
        : m_keys(std::move(keys))
    {}
    bool available() const override { return m_keys->available(); }
    QString unavailableReason() const override { return m_keys->unavailableReason(); }
    platform::DownKeys downKeys() override { return m_keys->downKeys(); }

private:
    std::unique_ptr<platform::KeyState> m_keys;
};

struct Counted
{
    int ticks = 0;
    int ran = 0;
};

void count(HotKeys &keys, Counted &counted)
{
    for (int i = 0; i < HotKeys::CommandCount; ++i)
        keys.setRunner(static_cast<HotKeys::Command>(i), {nullptr, [&counted] { ++counted.ran; }});
    QObject::connect(keys.timkeys(), &QTimer::timeout, &keys, [&counted] { ++counted.ticks; });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const qint64 serverPid = qEnvironmentVariableIntValue("XSERVER_PID");
    const auto share = [seconds](double spent) { return 100.0 * spent / seconds; };
    const auto report = [&](const char *what, const Stretch &s, const Stretch &base,
                            const Counted *counted) {
        std::printf("%-44s %.3f %% of one core", what, share(s.ownSeconds - base.ownSeconds));
        if (s.serverSeconds >= 0 && base.serverSeconds >= 0)
            std::printf(", X server %.3f %%", share(s.serverSeconds - base.serverSeconds));
        if (counted)
            std::printf("  (%d ticks, %d commands)", counted->ticks, counted->ran);
        std::printf("\n");
    };

    // One reading on its own: wall time, and processor time over many readings.
    auto reader = platform::systemKeyState();
    if (!reader->available()) {
        std::fprintf(stderr, "%s\n", qPrintable(reader->unavailableReason()));
        return 1;
    }
    bench::measure("one keyboard reading (XQueryKeymap)", 50, 200,
                   [&reader] { (void)reader->downKeys(); });
    const int readings = 5000;
    const double before = processSeconds();
    for (int i = 0; i < readings; ++i)
        (void)reader->downKeys();
    std::printf("processor time per reading: %.1f us\n",
                1e6 * (processSeconds() - before) / readings);
    reader.reset();

    std::printf("poll interval %d ms, stretches of %d s, no key down; cost over the event loop "
                "alone:\n",
                HotKeys::PollIntervalMs, seconds);
    const Stretch idle = runFor(seconds, serverPid);
    {
        ProgramFlags flags;
        HotKeys keys(flags, platform::systemKeyState(), nullptr);
        Counted counted;
        count(keys, counted);
        const Stretch s = runFor(seconds, serverPid);
        report(keys.wakesOnKeys() ? "hot keys, woken by key news" : "hot keys (no key news here)",
               s, idle, &counted);
    }
    {
        ProgramFlags flags;
        HotKeys keys(flags, std::make_unique<PollingOnly>(platform::systemKeyState()), nullptr);
        Counted counted;
        count(keys, counted);
        const Stretch s = runFor(seconds, serverPid);
        report("hot keys polling every tick", s, idle, &counted);
    }
    {
        QTimer empty;
        empty.setInterval(HotKeys::PollIntervalMs);
        QObject::connect(&empty, &QTimer::timeout, &app, [] {});
        empty.start();
        const Stretch s = runFor(seconds, serverPid);
        report("a bare timer of the same interval", s, idle, nullptr);
    }
    std::printf("event loop alone: %.3f %% of one core\n", share(idle.ownSeconds));
    return 0;
}
