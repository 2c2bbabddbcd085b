// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in simulator's step: one fixed step of the flight model with the
// map kept current, over the shipped scenery and magnetic model. The goal is
// well under 0.5 ms a step.

#include "BenchTimer.h"
#include "FlightSimulation.h"
#include "GeoMath.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

// Changing the map takes two steps: store the value little-endian, then report the offset and
// length through written(). The bytes must be in place before the report.
void writeWord(FlightSimulation &sim, quint32 offset, qint32 value)
{
    qToLittleEndian(value, sim.map() + offset);
    sim.written(offset, 4);
}

void writeHalf(FlightSimulation &sim, quint32 offset, qint16 value)
{
    qToLittleEndian(value, sim.map() + offset);
    sim.written(offset, 2);
}

void cruiseWithAutopilot(FlightSimulation &sim, const SceneryRunway &near)
{
    // Starts 0.2 degrees, about 12 nautical miles, south of the runway end and heading north
    // towards it, 6000 ft above its elevation.
    sim.placeAt(near.latitude - 0.2, near.longitude, near.elevationFeet + 6000, 0);
    writeWord(sim, MapLayout::ParkingBrake, 0);
    sim.setSpeed(140);
    for (int e = 1; e <= 4; ++e)
        writeHalf(sim, MapLayout::throttleOffset(e), 12000);
    writeWord(sim, MapLayout::AutopilotHeading, MapLayout::autopilotHeadingToRaw(45));
    writeWord(sim, MapLayout::AutopilotAltitude, MapLayout::autopilotAltitudeToRaw(9000));
    writeWord(sim, MapLayout::AutopilotVerticalSpeed, 700);
    // The hold flags are single bytes, so they bypass writeWord, which would overwrite the three
    // bytes after each.
    sim.map()[MapLayout::AutopilotHeadingHold] = 1;
    sim.map()[MapLayout::AutopilotAltitudeHold] = 1;
    sim.written(MapLayout::AutopilotHeadingHold, 1);
    sim.written(MapLayout::AutopilotAltitudeHold, 1);
    // The master switch comes last, when the targets and both holds are already in the map.
    writeWord(sim, MapLayout::AutopilotMaster, 1);
}

// Where the measured steps left the aircraft, so a figure from a crashed or
// stopped aircraft is not mistaken for one of flight.
void describe(FlightSimulation &sim)
{
    const FlightStatus status = sim.status();
    std::printf("    then: %.0f ft above the ground at %.0f knots%s%s\n",
                status.altitudeFeet - status.groundElevationFeet, status.airspeedKnots,
                status.landing ? ", landing" : "", status.crashed ? ", crashed" : "");
}

// The long runway end with the most others around it: the ground and runway look-ups
// cost most there.
int busiestRunway(const Scenery &scenery)
{
    // Index 0 is also the answer when no runway qualifies, so the caller must make sure the list
    // is not empty.
    int busiest = 0;
    size_t most = 0;
    // Each candidate costs a search of its own, so only every 25th runway end is tried. The result
    // is the busiest of that sample.
    for (size_t i = 0; i < scenery.runways().size(); i += 25) {
        const SceneryRunway &runway = scenery.runways()[i];
        if (runway.lengthFeet < 6000 || runway.designator.startsWith(QLatin1Char('H')))
            continue;
        const size_t around = scenery.runwaysNear(runway.latitude, runway.longitude, 30).size();
        // The strict comparison keeps the first of equally busy runway ends, so the same scenery
        // gives the same choice on each run.
        if (around > most) {
            most = around;
            busiest = int(i);
        }
    }
    return busiest;
}

} // namespace

int main()
{
    FlightSimulation sim;
    QElapsedTimer load;
    load.start();
    sim.loadMagneticModel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
    QString error;
    if (!sim.loadScenery(QStringLiteral(NAVORIA_DATA_FOLDER "/Locations.mdb"), &error)) {
        std::fprintf(stderr, "The scenery could not be read: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("scenery: %zu airports, %zu runway ends, loaded in %lld ms\n",
                sim.scenery().airports().size(), sim.scenery().runways().size(),
                static_cast<long long>(load.elapsed()));
    if (sim.scenery().runways().empty())
        return 1;
    const int runway = busiestRunway(sim.scenery());
    // A copy, so the positions worked out below do not depend on the scenery's own storage.
    const SceneryRunway near = sim.scenery().runways()[size_t(runway)];
    std::printf("flying near %s, with %zu runway ends within 30 NM\n", qPrintable(near.designator),
                sim.scenery().runwaysNear(near.latitude, near.longitude, 30).size());

    sim.setAircraft(QStringLiteral("Cessna Skylane 182R RG"));
    cruiseWithAutopilot(sim, near);
    bench::measure("step: autopilot cruise", 50, 400, [&] { sim.step(); });

    // Takes the index into runways(), not the runway itself. The new placement replaces the cruise
    // position, and the brake and throttles are set again for the takeoff.
    sim.placeOnRunway(runway);
    writeWord(sim, MapLayout::ParkingBrake, 0);
    for (int e = 1; e <= 4; ++e)
        writeHalf(sim, MapLayout::throttleOffset(e), MapLayout::ThrottleFull);
    bench::measure("step: takeoff roll and climb", 50, 40, [&] { sim.step(); });
    describe(sim);

    // The landing switch, eight miles out on the runway's line.
    const double back = GeoMath::radians(near.trueHeading + 180);
    // Steps back along the reverse of the runway heading and turns miles into degrees. East is
    // also divided by the cosine of the latitude, as meridians close up towards the poles: heading
    // 90 at latitude 60 gives no north offset and about -8 / (60 * 0.5) = -0.27 degrees east.
    const double north = 8 * std::cos(back) / GeoMath::NmPerDegreeLatitude;
    const double east = 8 * std::sin(back) /
                        (GeoMath::NmPerDegreeLatitude * std::cos(GeoMath::radians(near.latitude)));
    // 2500 ft up at eight nautical miles is a slope of about 3 degrees down to the runway end.
    sim.placeAt(near.latitude + north, near.longitude + east, near.elevationFeet + 2500,
                near.trueHeading);
    writeWord(sim, MapLayout::ParkingBrake, 0);
    sim.setSpeed(120);
    // Switched on only after the aircraft is placed, lined up and given its speed, so the landing
    // starts from that approach.
    sim.map()[MapLayout::LandingSwitch] = 1;
    sim.written(MapLayout::LandingSwitch, 1);
    bench::measure("step: automatic landing", 50, 40, [&] { sim.step(); });
    describe(sim);

    // No step runs here, so the figure is the cost of storing one word and of written() handling
    // it.
    bench::measure("written: one 32-bit word", 50, 1000,
                   [&] { writeWord(sim, MapLayout::AutopilotVerticalSpeed, 500); });
    return 0;
}
