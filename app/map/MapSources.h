// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map window needs from the rest of the program, as small interfaces
// the program's assembly implements over the main screen, the searches and the
// simulator link. The map knows none of those screens.

#include "MapProjection.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One end of the route as the main screen shows it.
struct MapRouteEnd
{
    GeoPoint position;
    int locid = 0; // the store place it names; 0 when typed in or read from the aircraft
};

// The main screen's route: its two ends, the heading and distance it shows, and
// its own routines for making a place an end.
class MapRoute
{
public:
    virtual ~MapRoute() = default;
    // Nothing while the end has no position yet (a cleared panel).
    virtual std::optional<MapRouteEnd> departure() const = 0;
    virtual std::optional<MapRouteEnd> destination() const = 0;
    // The texts of the heading and distance figures ("123 Deg", "45.6 NM").
    virtual QString headingText() const = 0;
    virtual QString distanceText() const = 0;
    // Make the place the departure or the destination as the user's own choice
    // on the main screen would, with everything that follows it there.
    virtual void chooseAsDeparture(int locid) = 0;
    virtual void chooseAsDestination(int locid) = 0;
};

// The places the searches show right now: the nearest twenty-five while their
// list is up and the where-am-I answer while its dialog is up.
class MapSearchResults
{
public:
    virtual ~MapSearchResults() = default;
    virtual std::vector<int> shownPlaces() const = 0;
};

struct AircraftFix
{
    GeoPoint position;
    double heading = 0; // true degrees
};

// The simulator as the link reports it.
class MapLink
{
public:
    virtual ~MapLink() = default;
    // The aircraft; nothing while the simulator is not connected.
    virtual std::optional<AircraftFix> aircraft() = 0;
    // The control tower's viewpoint once placed; nothing before or while unconnected.
    virtual std::optional<GeoPoint> towerView() = 0;
};

// The details a hover shows that the place list does not hold.
class MapPlaceDetails
{
public:
    virtual ~MapPlaceDetails() = default;
    virtual QStringList runways(int locid) = 0;
};
