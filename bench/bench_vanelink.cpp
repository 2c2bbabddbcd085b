// SPDX-License-Identifier: GPL-3.0-or-later
// One-word reads through the comms library against a served variable map: the cost
// of every simulator variable the link control reads. Target: median under 30 us.

#include "BenchTimer.h"
#include "ModuleTestHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QStringLiteral(NAVORIA_PROGRAM_FOLDER);
    ModuleTestHost host(folder);
    if (const QString problem = host.servePrivately("bench-vanelink"); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }

    QLibrary vanelink(QDir(folder).filePath(QStringLiteral("libvanelink.so")));
    using DwordRead = qint16 (*)(qint32, qint32 *);
    const auto readDWORD = reinterpret_cast<DwordRead>(vanelink.resolve("readDWORD"));
    if (!readDWORD) {
        std::fprintf(stderr, "%s\n", qPrintable(vanelink.errorString()));
        return 1;
    }

    qint32 value = 0;
    int failures = 0;
    const auto readOneWord = [&] { failures += readDWORD(0x560, &value) != 1; };
    // The first call connects; the figure is for the calls after it.
    readOneWord();
    constexpr int Samples = 200;
    constexpr int Repeat = 100;
    const std::clock_t cpuBefore = std::clock();
    bench::measure("vanelink readDWORD (one word)", Samples, Repeat, readOneWord);
    // Wall time suffers on a busy machine; the CPU both sides spend per call does not.
    const double cpuMicroseconds =
        double(std::clock() - cpuBefore) * 1e6 / CLOCKS_PER_SEC / (Samples * Repeat);
    std::printf("%-40s %10.3f us\n", "  CPU per call, client and server", cpuMicroseconds);
    if (failures > 0) {
        std::fprintf(stderr, "%d reads failed\n", failures);
        return 1;
    }
    return 0;
}
