// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, cache, course and area-choice figures of the main screen on the
// shipped database. Run from the build folder: bench/bench_mainscreen
// (it reads the data laid out in bin/; QT_QPA_PLATFORM=offscreen works).

#include "BenchTimer.h"
#include "mainscreen/fommain.h"
#include "shell/ProgramHub.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

QString programFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath() +
           QLatin1Char('/');
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = programFolder();

    QElapsedTimer start;
    start.start();
    auto strip = std::make_unique<ProgramHub>();
    QString error;
    if (!strip->load(folder, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%-40s %10.3f ms\n", "start to main screen shown", start.nsecsElapsed() / 1e6);

    fommain &screen = *strip->mainScreen();
    std::printf("active locations: %d\n", screen.cache().activecount());

    LocationStore store;
    store.open(folder + QStringLiteral("Locations.mdb"), nullptr);
    NoProgress progress;
    LocationCache cache;
    const auto load = [&] { cache.loaddata(store, progress, nullptr); };
    bench::measure("loaddata", 20, 1, load);
    bench::measureProcessor("loaddata", 20, load);
    // What start-up no longer runs: the store's own row checks, which gave the
    // damaged counts that the load now counts on its way.
    bench::measureProcessor("damagedRows (SQL row checks)", 10, [&] { store.damagedRows(); });

    bench::measure("calculate", 50, 1000, [&] { screen.calculate(); });
    screen.magmodel();
    bench::measure("magneticdeclination", 50, 1000,
                   [&] { screen.magmodel().magneticdeclination(51.0, -1.0); });

    QComboBox *areas = screen.panel(Destination).cboareas;
    QComboBox *places = screen.panel(Destination).cbolocations;
    int next = 0;
    bench::measure("choose area and first place", 30, 1, [&] {
        screen.selectEntry(areas, next);
        if (places->count() > 0)
            screen.selectEntry(places, 0);
        next = (next + 7) % areas->count();
    });
    return 0;
}
