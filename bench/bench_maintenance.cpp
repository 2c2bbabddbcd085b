// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance screen on a copy of the shipped database: a record move, and
// Go Back after a save, which rebuilds the cache and the main screen's lists.
// Run from the build folder: bench/bench_maintenance (QT_QPA_PLATFORM=offscreen works).

#include "BenchTimer.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "maintenance/fomadd.h"
#include "shell/ProgramHub.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString shipped =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Locations.mdb"))
            .absolutePath();
    QTemporaryDir folder;
    if (!QFile::copy(shipped, folder.filePath(QStringLiteral("Locations.mdb")))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(shipped));
        return 1;
    }
    setMessageAnswerer([](const ShownMessage &message) {
        std::fprintf(stderr, "box: %s\n", qPrintable(message.text));
        return boxanswer::Ok;
    });
    auto strip = std::make_unique<ProgramHub>();
    QString error;
    if (!strip->load(folder.path(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    fomadd &screen = *strip->maintenanceScreen();
    std::printf("locations listed: %d\n", screen.recordCount());

    QRandomGenerator random(7);
    bench::measure("record move (scroll bar to a record)", 200, 1, [&] {
        screen.scrlocation()->setValue(
            static_cast<int>(random.bounded(1, screen.recordCount() + 1)));
    });

    // Go Back after a save: the save itself is outside the timing.
    // Wall time, and the processor time of this process, which a busy machine
    // inflates far less.
    std::vector<double> backs;
    std::vector<double> cpu;
    for (int sample = 0; sample < 15; ++sample) {
        screen.show();
        screen.scrlocation()->setValue(1 + sample);
        screen.cmdUpdate_Click();
        if (!screen.maintchanged()) {
            std::fprintf(stderr, "the save did not happen\n");
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        const std::clock_t started = std::clock();
        screen.cmdback_Click();
        cpu.push_back(1000.0 * static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
        backs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    for (auto *figures : {&backs, &cpu})
        std::sort(figures->begin(), figures->end());
    std::printf("%-40s median %10.3f ms   min %10.3f ms   max %10.3f ms\n",
                "Go Back after a save (cache and lists)", backs[backs.size() / 2], backs.front(),
                backs.back());
    std::printf("%-40s median %10.3f ms   min %10.3f ms   max %10.3f ms\n",
                "  the same, processor time", cpu[cpu.size() / 2], cpu.front(), cpu.back());
    std::printf("active locations after: %d\n", strip->mainScreen()->cache().activecount());
    return 0;
}
