// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapAssembly.h"

#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "ProgramHub.h"
#include "search/fomwhere.h"
#include "search/NearestPanel.h"
#include "search/SearchPanels.h"
#include "SimbridgeControl.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QStandardPaths>

namespace {

// Builds the map window and answers its requests from the rest of the program. The map gets this
// one object as its route, search, link and details service, and each request is passed on through
// the hub to the main screen, the search panels or the simulator link. Places cross that boundary
// as location ids, which are matched to names and areas in the main screen's cache. Choosing a
// route end changes the main screen and then recalculates. Simulator reads give an empty result
// while the link is down.
const QString OutsideCriteria =
    QStringLiteral("This location falls outside the currently specified criteria.  Please click "
                   "Yes to make it the destination anyway or click No to keep the current "
                   "destination.");

} // namespace

// The main screen becomes the assembly's QObject parent and deletes it, so the caller must not.
// Using the assembly as context for both connections ends them when it goes.
MapAssembly *MapAssembly::attach(ProgramHub &strip)
{
    auto *assembly = new MapAssembly(strip);
    fommain &screen = *strip.mainScreen();
    connect(&screen, &fommain::maprequested, assembly, [assembly] { assembly->map().open(); });
    connect(strip.menu().mpopmap, &QAction::triggered, assembly,
            [assembly] { assembly->map().open(); });
    return assembly;
}

MapAssembly::MapAssembly(ProgramHub &strip)
    : QObject(strip.mainScreen())
    , m_strip(strip)
    , m_figures(strip.mainScreen()->figures())
{
    fommain &screen = *strip.mainScreen();
    MapServices services;
    // A callable rather than a list, so each call reads the cache and runway counts as they then
    // stand. If the counts cannot be read, an empty table is used and places are still built.
    services.places = [&screen] {
        return mapPlacesFrom(screen.cache(),
                             screen.datlocations().runwayCountsByLocation().value_or(
                                 std::unordered_map<int, int>()));
    };
    // These are plain pointers back to this object, so the map must not outlive it; m_map owning
    // the window ties the two together.
    services.route = this;
    services.search = this;
    services.link = this;
    services.details = this;
    services.worldFile = strip.flags().programfolder + QStringLiteral("world.dat");
    services.settingsFile = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                            QStringLiteral("/map.ini");
    m_map = std::make_unique<fommap>(std::move(services));
}

// End 0 is the departure and any other number the destination. A place without a position gives no
// end at all.
std::optional<MapRouteEnd> MapAssembly::routeEnd(int end) const
{
    const RoutePlaceTexts place = m_strip.mainScreen()->place(end == 0 ? Departure : Destination);
    if (!place.positioned)
        return std::nullopt;
    // The four parts are unpacked by position, so their order must stay letter, degrees, minutes,
    // hundredths, as passed to fromTexts below.
    const auto &[latLetter, latDegrees, latMinutes, latHundredths] = place.latitude;
    const auto &[lonLetter, lonDegrees, lonMinutes, lonHundredths] = place.longitude;
    const MinuteCoordinate latitude =
        MinuteCoordinate::fromTexts(latLetter, latDegrees, latMinutes, latHundredths);
    const MinuteCoordinate longitude =
        MinuteCoordinate::fromTexts(lonLetter, lonDegrees, lonMinutes, lonHundredths);
    MapRouteEnd shown;
    shown.position = {latitude.signedDegrees(hemisphere::South),
                      longitude.signedDegrees(hemisphere::West)};
    // Only a place from the store is looked up; otherwise locid keeps its default.
    if (place.fromStore)
        shown.locid = locidOf(place.area, place.name);
    return shown;
}

// Scans the cache for the first row whose name and area both match exactly, case included. The
// result 0 means no match, so 0 cannot serve as a real id here.
int MapAssembly::locidOf(const QString &area, const QString &name) const
{
    if (name.isEmpty())
        return 0;
    for (const CachedLocation &row : m_strip.mainScreen()->cache().locationcache())
        if (row.Name == name && row.area == area)
            return row.locid;
    return 0;
}

QString MapAssembly::headingText() const
{
    return m_figures.heading();
}

QString MapAssembly::distanceText() const
{
    return m_figures.distance();
}

void MapAssembly::chooseAsDeparture(int locid)
{
    fommain &screen = *m_strip.mainScreen();
    // An id that is not in the cache is ignored, with no message and no recalculation.
    const CachedLocation *row = screen.cache().locrow(locid);
    if (!row)
        return;
    // A refused departure returns before calculate. The row is read again for the message, so
    // makedeparture must leave that cache row in place.
    if (!screen.makedeparture(row->area, row->Name)) {
        messagebox(
            m_map.get(),
            QStringLiteral("%1 has no runways, so it cannot be the departure.").arg(row->Name),
            boxstyle::OkOnly | boxstyle::Information,
            QStringLiteral("'Navoria' - Location not found"));
        return;
    }
    screen.calculate();
}

void MapAssembly::chooseAsDestination(int locid)
{
    fommain &screen = *m_strip.mainScreen();
    const CachedLocation *row = screen.cache().locrow(locid);
    if (!row)
        return;
    // The question text goes along for a place outside the search criteria. Nothing is tested
    // afterwards, so the recalculation follows whatever was answered.
    screen.makedest(row->area, row->Name, OutsideCriteria);
    screen.calculate();
}

std::vector<int> MapAssembly::shownPlaces() const
{
    // Starts from the nearest panel's ids and appends the dialog's place. Duplicates stay: 4 and 9
    // from the panel with 9 from the dialog give 4, 9, 9.
    std::vector<int> shown = m_strip.search().nearest().shownlocids();
    // The dialog pointer can be null, and a hidden dialog adds nothing. A reported place missing
    // from the cache yields 0 and is left out.
    if (const fomwhere *where = m_strip.whereDialog(); where && where->isVisible())
        if (const int locid = locidOf(where->reportedArea(), where->reportedName()))
            shown.push_back(locid);
    return shown;
}

bool MapAssembly::linkUp() const
{
    // The link goes down when the simulator side stops working, so talking
    // means connected to a working simulator.
    return m_strip.mainScreen()->simbridge()->FS98Talking() && !moddllcomms::link().SimulatorSilent;
}

// Testing the link both before and after the reads means a fix is returned whole or not at all.
std::optional<AircraftFix> MapAssembly::aircraft()
{
    if (!linkUp())
        return std::nullopt;
    SimbridgeControl &link = *m_strip.mainScreen()->simbridge();
    AircraftFix fix;
    fix.position = {link.FS98PlaneLatitude(), link.FS98PlaneLongitude()};
    fix.heading = link.FS98PlaneHeading();
    // A read that failed part-way leaves the link silent: no fix from it.
    if (!linkUp())
        return std::nullopt;
    return fix;
}

std::optional<GeoPoint> MapAssembly::towerView()
{
    if (!linkUp())
        return std::nullopt;
    SimbridgeControl &link = *m_strip.mainScreen()->simbridge();
    // Both coordinates must be zero to count as unplaced, so a viewpoint on the equator at 0, 10
    // is still returned.
    const GeoPoint tower{link.FS98CTLatitude(), link.FS98CTLongitude()};
    // The simulator starts with the viewpoint at 0, 0: nothing placed yet.
    if (tower.latitude == 0 && tower.longitude == 0)
        return std::nullopt;
    return tower;
}

// Asks the location store on every call; no runway list is kept here.
QStringList MapAssembly::runways(int locid)
{
    return m_strip.mainScreen()->datlocations().runwaysOfLocation(locid, {});
}
