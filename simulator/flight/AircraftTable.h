// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aircraft the stand-in simulator can fly, each with its own performance,
// looked up by the title the situation file carries.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct AircraftType
{
    enum class Kind
    {
        Aeroplane,
        Helicopter,
        Sailplane
    };

    QString title;           // as written in the situation file
    qint32 aircraftWord = 0; // the number published at 0xB0C
    Kind kind = Kind::Aeroplane;
    int engines = 1; // 0 for the sailplane
    bool retractableGear = false;
    double stallKnots = 0;    // clean stall speed
    double rotationKnots = 0; // lift-off speed on the runway (0 for the helicopter)
    double approachKnots = 0; // final approach speed of the automatic landing
    double cruiseKnots = 0;   // level speed at about three quarters power
    double neverExceedKnots = 0;
    double climbFeetPerMinute = 0;               // best climb at full power near sea level
    double descentFeetPerMinute = 0;             // steepest descent the autopilot will fly
    double idleSinkFeetPerMinute = 0;            // descent with the throttles closed (or gliding)
    double autopilotRateFeetPerMinute = 0;       // climb or descent when the autopilot's rate is 0
    double ceilingFeet = 0;                      // where the climb has fallen to nothing
    double groundAccelerationKnotsPerSecond = 0; // at full power from a standstill
    double touchdownLimitFeetPerMinute = 0;      // a harder touchdown is a crash
};

namespace AircraftTable {

// Every aircraft, in a fixed order; the first is the one a new simulation loads.
const std::vector<AircraftType> &all();
QStringList titles();
// The aircraft with exactly this title (case-sensitive), if any.
std::optional<AircraftType> byTitle(const QString &title);
const AircraftType &defaultAircraft();

} // namespace AircraftTable
