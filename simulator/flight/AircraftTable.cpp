// SPDX-License-Identifier: GPL-3.0-or-later
#include "AircraftTable.h"

namespace AircraftTable {

namespace {

// Fills in the identity only: the kind stays Aeroplane and the performance figures stay 0 until
// withPerformance sets them.
AircraftType aeroplane(const char *title, qint32 word, int engines, bool retractable)
{
    AircraftType type;
    type.title = QString::fromLatin1(title);
    type.aircraftWord = word;
    type.engines = engines;
    type.retractableGear = retractable;
    return type;
}

// Filled by position from the braces in buildTable. All five are knots of the same type, so a
// swapped pair would still compile.
struct Speeds
{
    double stall, rotation, approach, cruise, neverExceed;
};

// Also filled by position: four rates in feet per minute, then the ceiling in feet.
struct Vertical
{
    double climb, descent, idleSink, autopilotRate, ceiling;
};

// Works on its own copy and returns it, so it can wrap aeroplane() in one expression. The two
// loose numbers ending each row are knots per second and feet per minute, in that order.
AircraftType withPerformance(AircraftType type, Speeds speeds, Vertical vertical,
                             double groundAcceleration, double touchdownLimit)
{
    type.stallKnots = speeds.stall;
    type.rotationKnots = speeds.rotation;
    type.approachKnots = speeds.approach;
    type.cruiseKnots = speeds.cruise;
    type.neverExceedKnots = speeds.neverExceed;
    type.climbFeetPerMinute = vertical.climb;
    type.descentFeetPerMinute = vertical.descent;
    type.idleSinkFeetPerMinute = vertical.idleSink;
    type.autopilotRateFeetPerMinute = vertical.autopilotRate;
    type.ceilingFeet = vertical.ceiling;
    type.groundAccelerationKnotsPerSecond = groundAcceleration;
    type.touchdownLimitFeetPerMinute = touchdownLimit;
    return type;
}

// The order of the rows matters, since defaultAircraft() takes the first and titles() keeps the
// sequence. The aircraft words are written by hand and must stay distinct.
std::vector<AircraftType> buildTable()
{
    std::vector<AircraftType> table;
    table.push_back(withPerformance(aeroplane("Cessna Skylane 182S", 1, 1, false),
                                    {50, 55, 70, 140, 175}, {920, 1500, 700, 700, 18100}, 3.0,
                                    800));
    table.push_back(withPerformance(aeroplane("Cessna Skylane 182R RG", 2, 1, true),
                                    {50, 55, 70, 150, 180}, {1040, 1500, 700, 700, 20000}, 3.2,
                                    800));
    table.push_back(withPerformance(aeroplane("Boeing 737-400", 3, 2, true),
                                    {115, 145, 135, 290, 340}, {2500, 3000, 1500, 1800, 37000}, 4.0,
                                    900));
    table.push_back(withPerformance(aeroplane("Learjet 45", 4, 2, true), {100, 125, 130, 280, 330},
                                    {4000, 3500, 1500, 1800, 51000}, 5.0, 900));
    table.push_back(withPerformance(aeroplane("Extra 300S", 5, 1, false), {55, 65, 80, 170, 220},
                                    {3200, 2500, 1000, 1000, 16000}, 6.0, 900));
    table.push_back(withPerformance(aeroplane("Sopwith Camel", 6, 1, false), {40, 45, 55, 90, 125},
                                    {1000, 1200, 600, 500, 19000}, 2.5, 700));

    // No engines, so climb and ground acceleration are 0, while the autopilot rate is still 500.
    AircraftType sailplane =
        withPerformance(aeroplane("Schweizer 2-32 Sailplane", 7, 0, false), {40, 45, 55, 60, 130},
                        {0, 1500, 250, 500, 25000}, 0, 600);
    // The helpers have no parameter for the kind, so it is set before push_back copies the entry
    // into the table.
    sailplane.kind = AircraftType::Kind::Sailplane;
    table.push_back(sailplane);

    // Stall and rotation speeds are 0, and so is ground acceleration despite the one engine.
    AircraftType helicopter =
        withPerformance(aeroplane("Bell 206B JetRanger", 8, 1, false), {0, 0, 60, 115, 130},
                        {1300, 1500, 800, 700, 13500}, 0, 600);
    helicopter.kind = AircraftType::Kind::Helicopter;
    table.push_back(helicopter);
    return table;
}

} // namespace

// Built on the first call and never changed afterwards, so references to its entries stay good
// until the program exits.
const std::vector<AircraftType> &all()
{
    static const std::vector<AircraftType> table = buildTable();
    return table;
}

QStringList titles()
{
    QStringList result;
    for (const AircraftType &type : all())
        result.append(type.title);
    return result;
}

// Searches in table order and returns a copy; an unknown or empty title gives nullopt.
std::optional<AircraftType> byTitle(const QString &title)
{
    for (const AircraftType &type : all()) {
        if (type.title == title)
            return type;
    }
    return std::nullopt;
}

// front() needs a table that is not empty, which buildTable ensures by adding its rows
// unconditionally.
const AircraftType &defaultAircraft()
{
    return all().front();
}

} // namespace AircraftTable
