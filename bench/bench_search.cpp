// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of finding places on the shipped database: the nearest-twenty-five
// scan over every place, the criteria search's area and candidate lookups for
// each filter, a whole criteria search with a nearest search, a wildcard name
// search over every name, and one where-am-I scan. Run from the
// build folder: bench/bench_search (it reads the data laid out in bin/; it runs
// offscreen unless QT_QPA_PLATFORM says otherwise).

#include "BenchTimer.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "search/CriteriaPanel.h"
#include "search/NameSearchPanel.h"
#include "search/NearestPlaces.h"
#include "search/SearchLookups.h"
#include "search/SearchPanels.h"
#include "shell/ProgramHub.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Resolved from the executable, not the current directory, so a program in build/bench reads
// build/bin wherever it is started. It needs the application object, because applicationDirPath
// depends on it. absolutePath folds away the ".." and leaves no slash at the end, so one is added
// for callers that append a file name.
QString programFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath() +
           QLatin1Char('/');
}

// Each filter of the criteria search alone, named for the figures.
std::vector<std::pair<std::string, CriteriaChoice>> criteriaFilters(const QString &area)
{
    // Fields not set here keep the defaults of CriteriaChoice, so each choice isolates the cost of
    // its own filter.
    CriteriaChoice fuel;
    fuel.fuel = true;
    CriteriaChoice ils;
    ils.ils = true;
    CriteriaChoice type;
    type.runwayType = true;
    type.runwayTypeText = QStringLiteral("Asphalt");
    CriteriaChoice inArea;
    inArea.kind = CriteriaChoice::Both;
    // The area text counts together with these two flags, and must be spelt as the cache spells
    // it. main passes the area of a place it has just found there.
    inArea.nearest = inArea.inArea = true;
    inArea.areaText = area;
    return {{"airports with fuel", fuel},
            {"airports with ILS", ils},
            {"airports, runway type Asphalt", type},
            {"every place, nearest in one area", inArea}};
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int boxes = 0;
    // Answering in code keeps a box from halting the run to wait for a person. It is installed
    // before load, so boxes raised during start-up are counted too.
    setMessageAnswerer([&boxes](const ShownMessage &) {
        ++boxes;
        return boxanswer::No;
    });
    auto strip = std::make_unique<ProgramHub>();
    QString error;
    if (!strip->load(programFolder(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // screen and cache are borrowed from objects reached through strip, which therefore has to
    // outlive the measurements.
    fommain &screen = *strip->mainScreen();
    const LocationCache &cache = screen.cache();
    std::printf("active locations: %d\n", cache.activecount());

    // Chicago, for a reference point inside a busy area.
    const double lon0 = -87.9 / 57.3;
    // The scans take radians, with west negative: 41.98 / 57.3 is about 0.733 and -87.9 / 57.3
    // about -1.534. Rounding 57.2958 to 57.3 moves the point by less than a hundredth of a degree.
    const double lat0 = 41.98 / 57.3;
    // Gathered once, outside the timing, so the scan figures do not include building the list.
    std::vector<int> every;
    for (const CachedLocation &row : cache.locationcache())
        every.push_back(row.locid);
    // Feeding each result into a volatile stops the optimiser from dropping the work. The addition
    // is written out because compound assignment to a volatile is deprecated in C++20.
    volatile int sink = 0;
    bench::measure("findnearest scan, every place", 50, 5, [&] {
        sink = sink +
               static_cast<int>(nearestInOrder(findNearestSlots(cache, every, lon0, lat0)).size());
    });
    bench::measure("where-am-I scan, either kind", 50, 5, [&] {
        sink = sink + nearestPlace(cache, lon0, lat0, WhereKind::Either)->place->locid;
    });

    // The criteria filters one by one: fuel on the places, ILS and runway type on
    // every runway row, and the area of a nearest search.
    const QString area = nearestPlace(cache, lon0, lat0, WhereKind::Either)->place->area;
    for (const auto &[filter, choice] : criteriaFilters(area)) {
        // The labels are kept in named strings because both timers receive bare c_str() pointers,
        // which must stay valid through the calls.
        const std::string areas = "area lookup, " + filter;
        const std::string candidates = "candidate lookup, " + filter;
        const auto areaLookup = [&] {
            sink = sink + static_cast<int>(criteriaAreas(cache, choice).size());
        };
        const auto candidateLookup = [&] {
            sink = sink + static_cast<int>(criteriaCandidates(cache, choice).size());
        };
        bench::measure(areas.c_str(), 20, 1, areaLookup);
        bench::measureProcessor(areas.c_str(), 20, areaLookup);
        bench::measure(candidates.c_str(), 20, 1, candidateLookup);
        bench::measureProcessor(candidates.c_str(), 20, candidateLookup);
    }

    const QSqlDatabase db = screen.datfind().database();
    CriteriaPanel &criteria = strip->search().criteria();
    // The boxes are set before the timer starts, so the signals they send are not part of the
    // figure.
    criteria.optselect(0)->setChecked(true);
    criteria.chkwhere(0)->setChecked(true);
    criteria.chkwhere(4)->setChecked(true);
    bench::measure("docriteria, airports with fuel, nearest", 20, 1, [&] {
        criteria.docriteria();
        // Runs the events the search has queued, such as repaints, inside the sample that caused
        // them; otherwise their cost would fall into a later one.
        QCoreApplication::processEvents();
    });
    // Only the kind of place and box 0 change here. Box 4 stays ticked from the run above, so this
    // is still a nearest search.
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
    NameSearchPanel &names = strip->search().names();
    names.txtexactlocation(0)->setText(QStringLiteral("*"));
    names.txtexactlocation(1)->setText(QStringLiteral("*int*"));
    bench::measure("name search panel, *  *int*", 20, 1, [&] {
        names.cmdfindexact_Click(1);
        QCoreApplication::processEvents();
    });
    // Puts the panel back as it was for the first docriteria figure. Without this the
    // processor-time run below would measure the search over every place under the label for
    // airports with fuel.
    criteria.optselect(0)->setChecked(true);
    criteria.chkwhere(0)->setChecked(true);
    bench::measureProcessor("findnearest scan, every place", 200, [&] {
        sink = sink +
               static_cast<int>(nearestInOrder(findNearestSlots(cache, every, lon0, lat0)).size());
    });
    bench::measureProcessor("where-am-I scan, either kind", 200, [&] {
        sink = sink + nearestPlace(cache, lon0, lat0, WhereKind::Either)->place->locid;
    });
    bench::measureProcessor("docriteria, airports with fuel, nearest", 20, [&] {
        criteria.docriteria();
        QCoreApplication::processEvents();
    });
    bench::measureProcessor("names by pattern ?*] *int*, airports", 20, [&] {
        sink = sink + static_cast<int>(
                          namesByPattern(db, QStringLiteral("?*] *int*"), true, nullptr)->size());
    });
    // The two name fields still hold the patterns set for the earlier run, so both figures
    // describe the same search.
    bench::measureProcessor("name search panel, *  *int*", 20, [&] {
        names.cmdfindexact_Click(1);
        QCoreApplication::processEvents();
    });
    std::printf("message boxes shown: %d\n", boxes);
    // The answerer refers to boxes, a local of main, so it is removed before that variable goes
    // away.
    setMessageAnswerer({});
    return 0;
}
