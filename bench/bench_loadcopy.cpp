// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up load of the location cache on the shipped store, three ways:
// from the store alone (loaddata), from the checked copy while the store is
// unchanged, and from the store with the copy written afterwards (the first
// start, or the first after the store changed). Run from the build folder:
//   bench/bench_loadcopy            prints processor and wall times
//   bench/bench_loadcopy store|copy|rewrite
//                                   one load that way, for an instruction count:
//     valgrind --tool=callgrind --collect-atstart=no bench/bench_loadcopy copy
//   (it collects around that one load only)

#include "BenchTimer.h"
#include "store/LocationCache.h"
#include "store/LocationStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString storePath =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Locations.mdb"))
            .absolutePath();
    LocationStore store;
    QString error;
    if (!store.open(storePath, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(storePath), qPrintable(error));
        return 1;
    }
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("locations.copy"));
    NoProgress progress;
    LocationCache cache;
    const std::map<std::string, std::function<void()>> ways = {
        {"store", [&] { cache.loaddata(store, progress, nullptr); }},
        {"copy", [&] { cache.loadthroughcopy(store, copy, progress, nullptr); }},
        {"rewrite",
         [&] {
             QFile::remove(copy);
             cache.loadthroughcopy(store, copy, progress, nullptr);
         }},
    };
    // The copy in place, and every file in the page cache, before measuring.
    cache.loadthroughcopy(store, copy, progress, nullptr);
    if (argc > 1) {
        const auto way = ways.find(argv[1]);
        if (way == ways.end()) {
            std::fprintf(stderr, "usage: %s [store|copy|rewrite]\n", argv[0]);
            return 2;
        }
        CALLGRIND_TOGGLE_COLLECT;
        way->second();
        CALLGRIND_TOGGLE_COLLECT;
    } else {
        bench::measureProcessor("loaddata (the store)", 20, ways.at("store"));
        bench::measureProcessor("loadthroughcopy (the copy)", 20, ways.at("copy"));
        if (!cache.loadedFromCopy()) {
            std::fprintf(stderr, "the copy was not read\n");
            return 1;
        }
        bench::measureProcessor("loadthroughcopy (store, copy written)", 20, ways.at("rewrite"));
        std::printf("copy file: %lld bytes; places %d\n",
                    static_cast<long long>(QFileInfo(copy).size()), cache.activecount());
    }
    return 0;
}
