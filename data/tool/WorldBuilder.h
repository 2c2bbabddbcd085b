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

struct WorldDatabase
{
    std::vector<locationrecord> locations; // ids 1 to n in this order
    std::vector<runwayrecord> runways;     // by location id, then source order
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
// helipad, headings magnetic by the declination the program applies there.
std::vector<runwayrecord> runwayRows(const AptAirport &airport, const locationrecord &location,
                                     const QHash<QString, QString> &ilsByRunway,
                                     MagneticModel &model);

// The placeholder runway row every non-airport owns, at the place itself.
runwayrecord placeholderRunway(const locationrecord &location);

// Localizer frequency texts by "AIRPORT RUNWAY".
QHash<QString, QString> ilsFrequencies(const QList<Navaid> &navaids);

WorldDatabase buildWorld(const QList<ListedAirport> &listed,
                         const QHash<QString, AptAirport> &aptAirports,
                         const QList<Navaid> &navaids, MagneticModel &model);

WorldSummary summarise(const WorldDatabase &world);
