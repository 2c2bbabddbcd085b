// SPDX-License-Identifier: GPL-3.0-or-later
// From start to the main screen shown, with the simulator already running and
// answering and the title animation skipped at once: the start-up checks, the
// title screen's half-second hand-over timer, and the heading strip's load (store,
// main screen, location cache). Runs the stand-in from a fresh installation in a
// temporary folder. Run from the build folder: bench/bench_startup [runs]
// (headless unless QT_QPA_PLATFORM says otherwise).

#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "shell/fomtitle.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "StandInWorld.h"
#include "VanelinkLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString programFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
}

// Runs queued events until done() holds or limitMs pass.
bool runUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Run
{
    double checksMs = 0;
    double handOverMs = 0; // from the click to the strip's load starting
    double stripLoadMs = 0;
    double totalMs = 0;
};

bool startOnce(Run &run)
{
    QElapsedTimer total;
    total.start();
    ProgramHub strip;
    QPointer<fomtitle> title = new fomtitle(strip.flags());
    QElapsedTimer step;
    step.start();
    if (title->load(programFolder(), StartupServices::system()) != StartupOutcome::Continue)
        return false;
    run.checksMs = double(step.nsecsElapsed()) / 1e6;

    bool shown = false;
    title->handOver = [&] {
        run.handOverMs = double(step.nsecsElapsed()) / 1e6;
        step.restart();
        QString error;
        shown = strip.load(strip.flags().programfolder, &error, title);
        run.stripLoadMs = double(step.nsecsElapsed()) / 1e6;
    };
    title->show();
    step.restart();
    title->pictitle_Click();
    if (!runUntil([&] { return shown && strip.mainScreen()->isVisible(); }, 30000))
        return false;
    run.totalMs = double(total.nsecsElapsed()) / 1e6;
    strip.mainScreen()->simbridge()->FS98Disconnect();
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    StandInWorld world;
    if (!world.install(programFolder())) {
        std::fprintf(stderr, "the stand-in could not be installed\n");
        return 1;
    }
    moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(programFolder()));
    setMessageAnswerer([](const ShownMessage &message) {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.title));
        return boxanswer::Ok;
    });
    // Already set up by an earlier start of Navoria: the module is in place.
    QFile::copy(programFolder() + QStringLiteral("/Coms Dll/FS6IPC.dll"),
                world.simulatorFolder() + QStringLiteral("/Modules/FS6IPC.dll"));
    const QString simulator = world.simulatorFolder() + QStringLiteral("/fltsim98.exe");
    world.startDetached(simulator, world.simulatorFolder());
    SimbridgeControl probe;
    if (!runUntil(
            [&probe] {
                probe.FS98Connect();
                return probe.FS98Talking();
            },
            30000)) {
        std::fprintf(stderr, "the stand-in did not answer\n");
        return 1;
    }
    probe.FS98Disconnect();

    std::vector<double> checks, handOver, stripLoad, total;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!startOnce(run)) {
            std::fprintf(stderr, "run %d did not reach the main screen\n", i + 1);
            return 1;
        }
        checks.push_back(run.checksMs);
        handOver.push_back(run.handOverMs);
        stripLoad.push_back(run.stripLoadMs);
        total.push_back(run.totalMs);
    }
    std::printf("start to main screen, simulator running, animation skipped (%d runs, median)\n",
                runs);
    std::printf("  start-up checks (registry, window, link)   %8.1f ms\n", median(checks));
    std::printf("  click to hand-over (Timer2, 500 ms)        %8.1f ms\n", median(handOver));
    std::printf("  strip load (store, main screen, cache)     %8.1f ms\n", median(stripLoad));
    std::printf("  total, start to main screen shown          %8.1f ms\n", median(total));
    return 0;
}
