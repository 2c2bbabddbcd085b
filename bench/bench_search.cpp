// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of finding places on the shipped database: the nearest-twenty-five
// scan over every place, a whole criteria search with a nearest search, a
// wildcard name search over every name, and one where-am-I scan. Run from the
// build folder: bench/bench_search (it reads the data laid out in bin/; it runs
// offscreen unless QT_QPA_PLATFORM says otherwise).

#include "BenchTimer.h"
#include "mainscreen/fommain.h"
#include "search/CriteriaPanel.h"
#include "search/NameSearchPanel.h"
#include "search/NearestPlaces.h"
#include "search/SearchLookups.h"
#include "search/SearchPanels.h"
#include "shell/MessageBox.h"
#include "strip/fomlonglatcall.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

QString programFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath() +
           QLatin1Char('/');
}

// The processor time of the work alone, per call, which a busy machine
// disturbs less than the wall clock.
void measureProcessor(const char *name, int calls, const std::function<void()> &work)
{
    const std::clock_t start = std::clock();
    for (int i = 0; i < calls; ++i)
        work();
    const double ms = double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC / calls;
    std::printf("%-40s processor %8.3f ms per call\n", name, ms);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int boxes = 0;
    setMessageAnswerer([&boxes](const ShownMessage &) {
        ++boxes;
        return boxanswer::No;
    });
    auto strip = std::make_unique<fomlonglatcall>();
    QString error;
    if (!strip->load(programFolder(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    fommain &screen = *strip->mainScreen();
    const LocationCache &cache = screen.cache();
    std::printf("active locations: %d\n", cache.activecount());

    // Chicago, for a reference point inside a busy area.
    const double lon0 = -87.9 / 57.3;
    const double lat0 = 41.98 / 57.3;
    std::vector<int> every;
    for (const CachedLocation &row : cache.locationcache())
        every.push_back(row.locid);
    volatile int sink = 0;
    bench::measure("findnearest scan, every place", 50, 5, [&] {
        sink = sink +
               static_cast<int>(nearestInOrder(findNearestSlots(cache, every, lon0, lat0)).size());
    });
    bench::measure("where-am-I scan, either kind", 50, 5, [&] {
        sink = sink + nearestPlace(cache, lon0, lat0, WhereKind::Either)->place->locid;
    });

    CriteriaChoice fuel;
    fuel.fuel = true;
    const CriteriaConditions withFuel = composeCriteria(fuel);
    const QSqlDatabase db = screen.datfind().database();
    bench::measure("area lookup, airports with fuel", 20, 1, [&] {
        sink = sink + static_cast<int>(criteriaAreas(db, withFuel.dest, nullptr)->size());
    });
    bench::measure("candidate lookup, airports with fuel", 20, 1, [&] {
        sink = sink + static_cast<int>(criteriaCandidates(db, withFuel.dest, nullptr)->size());
    });

    CriteriaPanel &criteria = screen.search().criteria();
    criteria.optselect(0)->setChecked(true);
    criteria.chkwhere(0)->setChecked(true);
    criteria.chkwhere(4)->setChecked(true);
    bench::measure("docriteria, airports with fuel, nearest", 20, 1, [&] {
        criteria.docriteria();
        QCoreApplication::processEvents();
    });
    criteria.optselect(2)->setChecked(true);
    criteria.chkwhere(0)->setChecked(false);
    bench::measure("docriteria, every place, nearest", 20, 1, [&] {
        criteria.docriteria();
        QCoreApplication::processEvents();
    });

    bench::measure("names by pattern ?*] *int*, airports", 30, 1, [&] {
        sink = sink + static_cast<int>(
                          namesByPattern(db, QStringLiteral("?*] *int*"), true, nullptr)->size());
    });
    bench::measure("names by pattern ?*] *, other places", 30, 1, [&] {
        sink = sink + static_cast<int>(
                          namesByPattern(db, QStringLiteral("?*] *"), false, nullptr)->size());
    });
    NameSearchPanel &names = screen.search().names();
    names.txtexactlocation(0)->setText(QStringLiteral("*"));
    names.txtexactlocation(1)->setText(QStringLiteral("*int*"));
    bench::measure("name search panel, *  *int*", 20, 1, [&] {
        names.cmdfindexact_Click(1);
        QCoreApplication::processEvents();
    });
    criteria.optselect(0)->setChecked(true);
    criteria.chkwhere(0)->setChecked(true);
    measureProcessor("findnearest scan, every place", 200, [&] {
        sink = sink +
               static_cast<int>(nearestInOrder(findNearestSlots(cache, every, lon0, lat0)).size());
    });
    measureProcessor("where-am-I scan, either kind", 200, [&] {
        sink = sink + nearestPlace(cache, lon0, lat0, WhereKind::Either)->place->locid;
    });
    measureProcessor("docriteria, airports with fuel, nearest", 20, [&] {
        criteria.docriteria();
        QCoreApplication::processEvents();
    });
    measureProcessor("names by pattern ?*] *int*, airports", 20, [&] {
        sink = sink + static_cast<int>(
                          namesByPattern(db, QStringLiteral("?*] *int*"), true, nullptr)->size());
    });
    measureProcessor("name search panel, *  *int*", 20, [&] {
        names.cmdfindexact_Click(1);
        QCoreApplication::processEvents();
    });
    std::printf("message boxes shown: %d\n", boxes);
    setMessageAnswerer({});
    return 0;
}
