// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses the airports and navaids of the world database and makes their rows:
// areas and names, runway ends with headings, threshold and view spots.

#include "store/LocationRecords.h"
#include "WorldSources.h"

#include <vector>

class MagneticModel;

inline constexpr double AirportNavaidRadiusNm = 2.0;
inline constexpr double NavaidReachNm = 60.0;
inline constexpr int RegionSplitAirportCount = 150;
inline constexpr double FuelRunwayFeet = 4000.0;
inline constexpr double ViewOffsetFeet = 600.0;
inline constexpr double LineUpInsetFeet = 150.0;
// An airport matched by code whose runways lie farther away than this is another
// airport under a reused code (a new airport that replaced the old one).
inline constexpr double CodeMatchReachNm = 5.0;
// An airport the two sources code differently matches by position within this
// distance and a name word (or its town) in common.
inline constexpr double NameMatchReachNm = 2.0;

// How the airports of the list found their runways.
struct MatchCounts
{
    int listed = 0;
    int byCode = 0;
    int byPositionAndName = 0;
    int refusedFar = 0; // code matches refused because the runways lie elsewhere
    int unmatched = 0;
};

// How the land runway ends' designators fit their bearings (see EndCheck).
struct RunwayEndCounts
{
    int agreeing = 0;
    int trueNumbered = 0;
    int swapped = 0; // ends whose positions were exchanged with the other end's
    int offKept = 0;
    int unnumbered = 0;
    QStringList offEnds; // "CODE 09: numbered 90, flown 212 magnetic (200 true)"
};

struct WorldDatabase
{
    std::vector<locationrecord> locations; // ids 1 to n in this order
    std::vector<runwayrecord> runways;     // by location id, then source order
    MatchCounts matches;
    RunwayEndCounts ends;
};

struct WorldSummary
{
    int airports = 0;
    int otherPlaces = 0;
    int runways = 0;
    int areas = 0;
    int withIls = 0;
    int withTower = 0;
    int withFuel = 0;
};

// The runway rows of one apt.dat airport for a location: one per runway end and
// helipad, headings magnetic by the declination the program applies there. A
// runway whose numbered ends both point the other way has its ends' positions
// exchanged; every end is counted in ends when given.
std::vector<runwayrecord> runwayRows(const AptAirport &airport, const locationrecord &location,
                                     const QHash<QString, QString> &ilsByRunway,
                                     MagneticModel &model, RunwayEndCounts *ends = nullptr);

// The middle of an apt.dat airport's runways.
GeoPoint runwayCentre(const AptAirport &airport);

// The placeholder runway row every non-airport owns, at the place itself.
runwayrecord placeholderRunway(const locationrecord &location);

// Localizer frequency texts by "AIRPORT RUNWAY".
QHash<QString, QString> ilsFrequencies(const QList<Navaid> &navaids);

WorldDatabase buildWorld(const QList<ListedAirport> &listed,
                         const QHash<QString, AptAirport> &aptAirports,
                         const QList<Navaid> &navaids, MagneticModel &model);

WorldSummary summarise(const WorldDatabase &world);
