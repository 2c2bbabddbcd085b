// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorldBuilder.h"

#include "Geodesy.h"
#include "nav/MagneticModel.h"
#include "RecordRules.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// Joins a list of airports, the apt.dat runways and the navaids into location and runway rows.
// buildWorld leads: matchAirports pairs the two airport sources, airportPlace and navaidPlace turn
// pairs and beacons into a Place with its rows, and withDistinctNames settles the names. Ids are
// given only after sorting and are then copied into the runway rows. NearestIndex answers with
// positions in the vector it was built from, so lists looked up with its answers must keep that
// order. MatchedAirport points into the caller's inputs, which must stay unchanged meanwhile.
struct Place
{
    locationrecord location;
    QString code; // ICAO code or navaid ident, to tell equal names apart
    // The LocID of these rows is filled in by buildWorld once the places are sorted and numbered.
    std::vector<runwayrecord> runways;
};

struct MatchedAirport
{
    const ListedAirport *listed = nullptr;
    const AptAirport *apt = nullptr;
};

// Points bucketed by whole degree of latitude, so a search within one degree
// of arc looks at three buckets only.
class NearestIndex
{
public:
    // Keeps its own copy of the points, so the caller's vector may go away or change afterwards.
    explicit NearestIndex(const std::vector<GeoPoint> &points)
        : m_points(points)
    {
        for (int i = 0; i < int(points.size()); ++i)
            m_buckets[bucketOf(points[i].latitude)].push_back(i);
    }

    // The index of the nearest point within maxFeet (at most one degree of arc);
    // the lowest index wins a tie.
    std::optional<int> nearest(const GeoPoint &point, double maxFeet) const
    {
        return nearest(point, maxFeet, [](int) { return true; });
    }

    // The same among the points that accept takes.
    template <typename Accept>
    std::optional<int> nearest(const GeoPoint &point, double maxFeet, Accept accept) const
    {
        std::optional<int> best;
        // The limit doubles as the first best distance. A point at exactly maxFeet is not taken,
        // because the tie rule applies only once there is a best.
        double bestFeet = maxFeet;
        const int bucket = bucketOf(point.latitude);
        // Two points are at least as far apart as their latitudes, so anything within one degree
        // of arc lies in this bucket or a neighbouring one. A greater maxFeet would miss points.
        // Longitude is not bucketed, so the antimeridian needs no special case.
        for (int b = bucket - 1; b <= bucket + 1; ++b) {
            const auto found = m_buckets.find(b);
            if (found == m_buckets.end())
                continue;
            for (const int i : found->second) {
                // Rejected points are skipped before the distance is worked out and cannot hide a
                // farther one that is accepted.
                if (!accept(i))
                    continue;
                const double feet = distanceFeet(point, m_points[i]);
                // Buckets are visited by latitude and not by index, so a tie has to compare the
                // indexes to give the lowest.
                if (feet < bestFeet || (feet == bestFeet && best && i < *best)) {
                    best = i;
                    bestFeet = feet;
                }
            }
        }
        return best;
    }

private:
    // floor and not a plain cast: -0.5 belongs in bucket -1, whereas truncation would put it in 0
    // with 0.5 and make that bucket two degrees wide.
    static int bucketOf(double latitude) { return int(std::floor(latitude)); }

    std::vector<GeoPoint> m_points;
    std::map<int, std::vector<int>> m_buckets;
};

void setPosition(locationrecord &location, const GeoPoint &point)
{
    location.latitude = minuteCoordinate(point.latitude, hemisphere::North, hemisphere::South);
    location.longitude = minuteCoordinate(point.longitude, hemisphere::East, hemisphere::West);
}

// The declination as the program applies it to a runway: at the location's
// whole degrees with their signs, so placing an aircraft turns the stored
// magnetic heading back into the runway's true direction.
double declinationAt(const locationrecord &location, MagneticModel &model)
{
    const double latitude = location.latitude.letter == hemisphere::South
                                ? -location.latitude.degrees
                                : location.latitude.degrees;
    const double longitude = location.longitude.letter == hemisphere::West
                                 ? -location.longitude.degrees
                                 : location.longitude.degrees;
    return model.magneticdeclination(latitude, longitude);
}

// Fills what runway ends and helipads have in common. The elevation is the location's, so that
// must be set before.
runwayrecord runwayRow(const locationrecord &location, const QString &designator,
                       const GeoPoint &end)
{
    runwayrecord row;
    row.runway = designator;
    row.latitude = minuteCoordinate(end.latitude, hemisphere::North, hemisphere::South);
    row.longitude = minuteCoordinate(end.longitude, hemisphere::East, hemisphere::West);
    row.elevation = location.elevation;
    return row;
}

// The four spots are kept as plain decimal degrees, unlike the row's own position, which is
// truncated to hundredths of a minute.
void setSpots(runwayrecord &row, const GeoPoint &lineUp, const GeoPoint &view)
{
    row.Runwaylatreal = lineUp.latitude;
    row.Runwaylongreal = lineUp.longitude;
    row.Runwayviewlat = view.latitude;
    row.Runwayviewlong = view.longitude;
}

// Both the storing and the looking up of frequencies go through this key, so differently written
// designators still meet: "EGLL" with "27l" gives "EGLL 27L".
QString ilsKey(const QString &airport, const QString &runway)
{
    return airport + QLatin1Char(' ') + runwayDesignator(runway);
}

bool shareAWord(const QStringList &a, const QStringList &b)
{
    return std::any_of(a.begin(), a.end(), [&](const QString &word) { return b.contains(word); });
}

// By code (ident, then GPS code) where the runways are at the listed place;
// then, for the airports still without runways, by position and name among
// the apt.dat airports no code took.
std::vector<MatchedAirport> matchAirports(const QList<ListedAirport> &listed,
                                          const QHash<QString, AptAirport> &aptAirports,
                                          MatchCounts &counts)
{
    // The counts start afresh. At the end byCode, byPositionAndName and unmatched add up to
    // listed; refusedFar overlaps the last two, because a refused airport still goes through the
    // second pass.
    counts = {};
    counts.listed = int(listed.size());
    std::vector<const AptAirport *> found(size_t(listed.size()), nullptr);
    QSet<QString> used;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const ListedAirport &airport = listed.at(i);
        bool refused = false;
        // The ident is tried first, and the GPS code only when the ident finds nothing acceptable.
        for (const QString &code : {airport.ident, airport.gpsCode}) {
            const auto apt = aptAirports.constFind(code);
            // An apt.dat airport belongs to the first listed airport that claims its code, so it
            // cannot appear twice in the world.
            if (code.isEmpty() || apt == aptAirports.cend() || used.contains(code))
                continue;
            if (distanceFeet(airport.position, runwayCentre(apt.value())) >
                CodeMatchReachNm * FeetPerNauticalMile) {
                // The same code far away is taken for another airport. It is not marked as used,
                // so it stays available to the second pass.
                refused = true;
                continue;
            }
            used.insert(code);
            found[size_t(i)] = &apt.value();
            ++counts.byCode;
            break;
        }
        if (!found[size_t(i)] && refused)
            ++counts.refusedFar;
    }

    // Built only after the first pass is complete, so a match by code takes precedence over any
    // match by name. The two vectors run in parallel, and an index found in sparePoints is used in
    // spare.
    std::vector<const AptAirport *> spare;
    std::vector<GeoPoint> sparePoints;
    QStringList codes = aptAirports.keys();
    codes.sort(); // a fixed order, so that equal distances always go the same way
    for (const QString &code : codes) {
        if (used.contains(code))
            continue;
        spare.push_back(&aptAirports.find(code).value());
        sparePoints.push_back(runwayCentre(*spare.back()));
    }
    const NearestIndex spareIndex(sparePoints);
    // Marks spares given away during this pass, since the index itself cannot drop points.
    std::vector<bool> taken(spare.size(), false);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (found[size_t(i)])
            continue;
        const ListedAirport &airport = listed.at(i);
        // The town counts as well, because one source may name an airport after its town and the
        // other after something else. Without any significant word nothing can match.
        const QStringList words = significantWords(airport.name + QLatin1Char(' ') + airport.town);
        // Finds the nearest spare airport that shares a word, so a closer one with an unrelated
        // name is passed over.
        const auto candidate = spareIndex.nearest(
            airport.position, NameMatchReachNm * FeetPerNauticalMile, [&](int index) {
                return !taken[size_t(index)] &&
                       shareAWord(words, significantWords(spare[size_t(index)]->name));
            });
        if (!candidate) {
            ++counts.unmatched;
            continue;
        }
        // Spares are given out in list order: an earlier airport keeps its match even if a later
        // one lies closer.
        taken[size_t(*candidate)] = true;
        found[size_t(i)] = spare[size_t(*candidate)];
        ++counts.byPositionAndName;
    }

    // Keeps the order of the list and leaves out the airports without a match.
    std::vector<MatchedAirport> matched;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (found[size_t(i)])
            matched.push_back({&listed.at(i), found[size_t(i)]});
    }
    return matched;
}

// Counts the matched airports and not the listed ones, so the split depends on what really ends up
// in the world.
QSet<QString> countriesSplitByRegion(const std::vector<MatchedAirport> &matched)
{
    QHash<QString, int> counts;
    for (const MatchedAirport &airport : matched)
        ++counts[airport.listed->country];
    QSet<QString> split;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A country with exactly RegionSplitAirportCount airports is still kept whole.
        if (it.value() > RegionSplitAirportCount)
            split.insert(it.key());
    }
    return split;
}

// An estimate from the runways for airports without scheduled service: one paved row of at least
// FuelRunwayFeet is enough. The rows must already have their surface and length; a missing length
// counts as 0.
bool sellsFuel(const ListedAirport &listed, const std::vector<runwayrecord> &runways)
{
    if (listed.scheduledService)
        return true;
    return std::any_of(runways.begin(), runways.end(), [](const runwayrecord &row) {
        return isPaved(row.runwaytype) && row.runwaylength.value_or(0) >= FuelRunwayFeet;
    });
}

Place airportPlace(const MatchedAirport &matched, const QSet<QString> &splitCountries,
                   const QHash<QString, QString> &ilsByRunway, const QList<Navaid> &beacons,
                   const NearestIndex &beaconIndex, MagneticModel &model, RunwayEndCounts &ends)
{
    const ListedAirport &listed = *matched.listed;
    Place place;
    place.code = matched.apt->ident;
    locationrecord &location = place.location;
    // navaidPlace later receives this same text, so a beacon is filed under the area of its
    // nearest airport.
    location.area =
        areaName(listed.country, listed.region, splitCountries.contains(listed.country));
    location.Name = placeName(listed.town.isEmpty() ? listed.region : listed.town, listed.name);
    // Position and elevation have to be set before runwayRows is called, which takes the
    // declination from the one and copies the other into each row.
    setPosition(location, listed.position);
    // The listed elevation goes first, and the apt.dat value fills in when there is none.
    location.elevation = listed.elevationFeet.value_or(matched.apt->elevationFeet);
    location.isairport = true;
    location.active = true;
    location.AddOn = false;
    if (matched.apt->towerCode)
        location.controltower = towerFrequencyText(*matched.apt->towerCode);
    // beacons and beaconIndex were filled side by side, so the index found is also the place in
    // beacons. With no beacon in reach the field is left alone.
    if (const auto beacon =
            beaconIndex.nearest(listed.position, AirportNavaidRadiusNm * FeetPerNauticalMile))
        location.airportvorndb = navaidFrequencyText(beacons.at(*beacon));
    place.runways = runwayRows(*matched.apt, location, ilsByRunway, model, &ends);
    // Has to follow runwayRows, since the answer depends on the finished rows.
    location.hasfuel = sellsFuel(listed, place.runways);
    return place;
}

// The kind label takes the place that an airport gives to its town, as in "[VORTAC] Seattle".
Place navaidPlace(const Navaid &navaid, const QString &area)
{
    Place place;
    place.code = navaid.ident;
    locationrecord &location = place.location;
    location.area = area;
    location.Name = placeName(navaidKindLabel(navaid), navaidPlainName(navaid));
    setPosition(location, navaid.position);
    location.elevation = navaid.elevationFeet;
    location.isairport = false;
    location.active = true;
    location.airportvorndb = navaidFrequencyText(navaid);
    // Comes last because the placeholder copies the position and elevation set above.
    place.runways.push_back(placeholderRunway(location));
    return place;
}

// Places of one area that share a name get their code appended; a place that
// still repeats another (the same navaid listed twice) is dropped.
std::vector<Place> withDistinctNames(std::vector<Place> places)
{
    QHash<QString, int> uses;
    // The line break keeps area and name apart, so that "A" with "BC" does not equal "AB" with
    // "C".
    const auto key = [](const Place &p) {
        return p.location.area + QLatin1Char('\n') + p.location.Name;
    };
    for (const Place &place : places)
        ++uses[key(place)];
    // Each of the places sharing a name gets its code, including the first. The counts are those
    // from before the renaming, so changing one place does not affect the next.
    for (Place &place : places) {
        if (uses.value(key(place)) > 1)
            place.location.Name += QStringLiteral(" (%1)").arg(place.code);
    }
    std::vector<Place> distinct;
    QSet<QString> seen;
    // The key is worked out again because the names may have changed. The first of several equal
    // places stays, which favours airports over navaids, as buildWorld adds them first.
    for (Place &place : places) {
        if (seen.contains(key(place)))
            continue;
        seen.insert(key(place));
        distinct.push_back(std::move(place));
    }
    return distinct;
}

} // namespace

// Maps the key of ilsKey to a frequency text. Only localizers are read; buildWorld treats the
// remaining navaids as beacons.
QHash<QString, QString> ilsFrequencies(const QList<Navaid> &navaids)
{
    QHash<QString, QString> frequencies;
    for (const Navaid &navaid : navaids) {
        if (navaid.kind != NavaidKind::Localizer)
            continue;
        const QString key = ilsKey(navaid.airport, navaid.runway);
        // The first localizer listed for a runway wins.
        if (!frequencies.contains(key))
            frequencies.insert(key, navFrequencyText(navaid.frequencyCode));
    }
    return frequencies;
}

// The mean of all runway ends, used as the airport's position when matching. Helipads take no
// part.
GeoPoint runwayCentre(const AptAirport &airport)
{
    GeoPoint sum;
    int count = 0;
    for (const AptRunway &runway : airport.runways) {
        for (const RunwayEnd &end : runway.ends) {
            sum.latitude += end.position.latitude;
            sum.longitude += end.position.longitude;
            ++count;
        }
    }
    // Avoids dividing by zero when the airport has no runways.
    if (count == 0)
        return sum;
    return {sum.latitude / count, sum.longitude / count};
}

namespace {

// The ends of a runway as they are laid out: exchanged when every numbered end
// points the other way, as some source runways have them.
std::array<RunwayEnd, 2> checkedEnds(const AptAirport &airport, const AptRunway &runway,
                                     double declination, RunwayEndCounts *counts)
{
    std::array<RunwayEnd, 2> ends{runway.ends[0], runway.ends[1]};
    std::array<double, 2> bearings{};
    std::array<EndCheck, 2> checks{};
    for (int e = 0; e < 2; ++e) {
        // Each end is judged by the direction from it towards the other end, which is how it is
        // flown.
        bearings[e] = trueBearing(ends[e].position, ends[1 - e].position);
        checks[e] = checkRunwayEnd(ends[e].designator, bearings[e], declination);
    }
    const auto fits = [](EndCheck c) {
        return c == EndCheck::Agrees || c == EndCheck::TrueNumbered;
    };
    // With "09" at the eastern end and no declination, the ends are flown at 270 and 90, both are
    // 180 off, and they are swapped. One reversed end with an unnumbered partner is enough. If
    // either end fits or is merely off, the source is ambiguous and stays as it is.
    const bool swap = (checks[0] == EndCheck::Reversed || checks[1] == EndCheck::Reversed) &&
                      !fits(checks[0]) && !fits(checks[1]) && checks[0] != EndCheck::Off &&
                      checks[1] != EndCheck::Off;
    // Only the positions change places; each designator keeps its index, so checks still belongs
    // to the right end.
    if (swap)
        std::swap(ends[0].position, ends[1].position);
    // A caller that wants no statistics passes null and still gets the corrected ends.
    if (!counts)
        return ends;
    for (int e = 0; e < 2; ++e) {
        // After a swap a reversed end has been put right and is counted as swapped, while its
        // unnumbered partner still counts as unnumbered.
        switch (swap && checks[e] == EndCheck::Reversed ? EndCheck::Agrees : checks[e]) {
        case EndCheck::Agrees:
            ++(swap ? counts->swapped : counts->agreeing);
            break;
        case EndCheck::TrueNumbered:
            ++counts->trueNumbered;
            break;
        case EndCheck::Unnumbered:
            ++counts->unnumbered;
            break;
        case EndCheck::Reversed:
        case EndCheck::Off:
            // Reached only without a swap, so the bearings taken before it still describe the ends
            // being reported.
            ++counts->offKept;
            counts->offEnds.append(QStringLiteral("%1 %2: flown %3 magnetic (%4 true)")
                                       .arg(airport.ident, ends[e].designator)
                                       .arg(wholeMagneticHeading(bearings[e], declination))
                                       .arg(wholeMagneticHeading(bearings[e], 0.0)));
            break;
        }
    }
    return ends;
}

} // namespace

// Makes two rows for each runway, one per end, and one for each helipad, less those that add turns
// away. LocID is left for buildWorld to fill.
std::vector<runwayrecord> runwayRows(const AptAirport &airport, const locationrecord &location,
                                     const QHash<QString, QString> &ilsByRunway,
                                     MagneticModel &model, RunwayEndCounts *endCounts)
{
    // One declination serves the whole airport, taken from the location's stored degrees and not
    // from each runway.
    const double declination = declinationAt(location, model);
    std::vector<runwayrecord> rows;
    QSet<QString> designators;
    // A designator appears once per airport, and the first row with it wins. Rows whose designator
    // has no usable character are dropped.
    const auto add = [&](runwayrecord row) {
        if (row.runway.isEmpty() || designators.contains(row.runway))
            return;
        designators.insert(row.runway);
        // A runway without a localizer gets an empty text, which is how summarise tells them
        // apart.
        row.runwayils = ilsByRunway.value(ilsKey(airport.ident, row.runway));
        rows.push_back(row);
    };
    for (const AptRunway &runway : airport.runways) {
        const std::array<RunwayEnd, 2> ends = checkedEnds(airport, runway, declination, endCounts);
        const double length = distanceFeet(ends[0].position, ends[1].position);
        const GeoPoint middle = midpoint(ends[0].position, ends[1].position);
        for (int e = 0; e < 2; ++e) {
            const RunwayEnd &end = ends[e];
            // Measured again because checkedEnds may have exchanged the positions.
            const double bearing = trueBearing(end.position, ends[1 - e].position);
            runwayrecord row = runwayRow(location, runwayDesignator(end.designator), end.position);
            row.runwaylength = int(std::lround(length));
            row.runwaytype = surfaceName(runway.surface);
            row.runwayheading = wholeMagneticHeading(bearing, declination);
            // The line-up spot lies ahead of the threshold, by a tenth of the length at most: on a
            // 2000 ft runway no more than 200 ft. The view spot lies to the right of the middle as
            // seen in the flying direction, so the two ends are viewed from opposite sides.
            setSpots(row,
                     offsetPoint(end.position, bearing, std::min(LineUpInsetFeet, length / 10)),
                     offsetPoint(middle, bearing + 90, ViewOffsetFeet));
            add(row);
        }
    }
    // Helipads follow the runways, so a runway keeps its designator if both use the same one.
    for (const AptHelipad &helipad : airport.helipads) {
        const GeoPoint &pad = helipad.pad.position;
        runwayrecord row = runwayRow(location, runwayDesignator(helipad.pad.designator), pad);
        // Helipad lengths come in metres and are stored in feet: 30 m gives 98.
        row.runwaylength = int(std::lround(helipad.lengthMetres / 0.3048));
        row.runwaytype = surfaceName(helipad.surface);
        // The orientation is treated as a true heading, like the bearing of a runway.
        row.runwayheading = wholeMagneticHeading(helipad.orientation, declination);
        setSpots(row, pad, offsetPoint(pad, helipad.orientation + 90, ViewOffsetFeet));
        add(row);
    }
    return rows;
}

// Gives a place without runways one row, so that it has a position to be used from. The line-up
// and view spots are both the place itself.
runwayrecord placeholderRunway(const locationrecord &location)
{
    runwayrecord row;
    row.LocID = location.locid;
    row.runway = QStringLiteral("   ");
    row.runwaylength = 0;
    row.runwaytype = QStringLiteral("--");
    row.latitude = location.latitude;
    row.longitude = location.longitude;
    row.elevation = location.elevation;
    // Taken back from the stored form, so the spot agrees with the truncated position. The letter
    // passed names the negative hemisphere.
    row.Runwaylatreal = location.latitude.signedDegrees(hemisphere::South);
    row.Runwaylongreal = location.longitude.signedDegrees(hemisphere::West);
    row.Runwayviewlat = row.Runwaylatreal;
    row.Runwayviewlong = row.Runwaylongreal;
    return row;
}

WorldDatabase buildWorld(const QList<ListedAirport> &listed,
                         const QHash<QString, AptAirport> &aptAirports,
                         const QList<Navaid> &navaids, MagneticModel &model)
{
    WorldDatabase world;
    const std::vector<MatchedAirport> matched = matchAirports(listed, aptAirports, world.matches);
    const QSet<QString> splitCountries = countriesSplitByRegion(matched);
    const QHash<QString, QString> ilsByRunway = ilsFrequencies(navaids);

    // The two lists grow together, so an index found in beaconPoints is valid in beacons.
    QList<Navaid> beacons;
    std::vector<GeoPoint> beaconPoints;
    for (const Navaid &navaid : navaids) {
        if (navaid.kind != NavaidKind::Localizer) {
            beacons.append(navaid);
            beaconPoints.push_back(navaid.position);
        }
    }
    const NearestIndex beaconIndex(beaconPoints);

    std::vector<Place> places;
    std::vector<GeoPoint> airportPoints;
    // At this stage places and airportPoints have the same order and length.
    for (const MatchedAirport &airport : matched) {
        places.push_back(airportPlace(airport, splitCountries, ilsByRunway, beacons, beaconIndex,
                                      model, world.ends));
        airportPoints.push_back(airport.listed->position);
    }
    // Indexes the airports alone, so navaids are placed by an airport and not by another navaid.
    const NearestIndex airportIndex(airportPoints);
    for (const Navaid &beacon : beacons) {
        // Beacons with no airport in reach are left out. Navaids are appended behind the airports,
        // so the index found still points at the right place.
        if (const auto nearest =
                airportIndex.nearest(beacon.position, NavaidReachNm * FeetPerNauticalMile))
            places.push_back(navaidPlace(beacon, places[*nearest].location.area));
    }

    // Only now may places be dropped or reordered, because the lookups above depend on their
    // positions.
    places = withDistinctNames(std::move(places));
    // Area first, then name. QString::compare goes by character codes and not by locale, so the
    // order and the ids that follow from it are the same on every machine.
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        const int byArea = QString::compare(a.location.area, b.location.area);
        return byArea != 0 ? byArea < 0 : QString::compare(a.location.Name, b.location.Name) < 0;
    });

    // Ids run from 1 without gaps in sorted order. writeWorld depends on this when it takes the
    // last location's id as the highest.
    int locid = 0;
    for (Place &place : places) {
        place.location.locid = ++locid;
        world.locations.push_back(place.location);
        for (runwayrecord &row : place.runways) {
            // Replaces whatever LocID the row had, including the one placeholderRunway copied
            // before the numbering.
            row.LocID = locid;
            world.runways.push_back(row);
        }
    }
    return world;
}

WorldSummary summarise(const WorldDatabase &world)
{
    WorldSummary summary;
    QSet<QString> areas;
    // Holds location ids, so an airport with several ILS runways counts once.
    QSet<int> withIls;
    for (const runwayrecord &row : world.runways) {
        if (!row.runwayils.isEmpty())
            withIls.insert(row.LocID);
    }
    for (const locationrecord &location : world.locations) {
        areas.insert(location.area);
        ++(location.isairport ? summary.airports : summary.otherPlaces);
        summary.withTower += location.controltower.isEmpty() ? 0 : 1;
        summary.withFuel += location.hasfuel ? 1 : 0;
    }
    // Counts all rows: both ends of a runway, helipads and the placeholder rows of navaids.
    summary.runways = int(world.runways.size());
    summary.areas = int(areas.size());
    summary.withIls = int(withIls.size());
    return summary;
}
