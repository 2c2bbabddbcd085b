// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which FlightGear property stands behind each word of the variable map, in one
// table: the word's offset, width and form (a MapLayout encoding), the property,
// and whether the word is fed from FlightGear, written to it, both, or only held.
// Aircraft whose properties differ from FlightGear's usual ones have a profile
// that overrides the written paths.

#include <QString>

#include <optional>
#include <vector>

namespace fg {

// The form a word takes in the map, and what its property holds.
enum class Encoding
{
    Latitude,        // 64-bit, MapLayout::latitudeToRaw; property in degrees
    Longitude,       // 64-bit, MapLayout::longitudeToRaw; degrees
    Altitude,        // 64-bit, MapLayout::altitudeToRaw; feet
    Heading,         // 32-bit, MapLayout::encodeHeading; true degrees
    Attitude,        // 32-bit, degrees x 10^7
    Airspeed,        // 32-bit, MapLayout::speedToRaw; knots
    VerticalSpeed,   // 32-bit, MapLayout::speedToRaw of knots; feet per second
    Variation,       // 32-bit, MapLayout::magneticVariationToRaw; degrees east
    Clock,           // 3 bytes h/m/s; seconds of the day
    Flag8,           // 1 byte, 1 when the property is true (or >= 0.5)
    Flag16,          // 16-bit, likewise
    Crashed,         // 16-bit, 1 when crashed
    Throttle,        // 16-bit, 0..ThrottleFull; property 0..1
    Brake,           // 16-bit, 0..BrakeFull; 0..1
    Flaps,           // 16-bit, 0..FlapsFull; 0..1
    GearLever,       // 3 x 16-bit, down 16383/0/16383; property true when down
    GearPosition,    // 16-bit, 0..GearDown; 0..1
    Surface,         // 16-bit signed, -16383..16383 nose up/right; property -1..1
    SurfaceInverted, // likewise, but the property is positive nose down
    ParkingBrake,    // 32-bit, ParkingBrakeSet when set; property 0/1
    SpeedWord,       // 16-bit, true airspeed in knots x 32
    GroundAltitude,  // 16-bit signed metres; property in feet
    AutopilotMaster, // 32-bit flag
    AutopilotHeadingHold,
    AutopilotHeading, // 32-bit, MapLayout::autopilotHeadingToRaw; magnetic degrees
    AutopilotAltitudeHold,
    AutopilotAltitude,      // 32-bit, MapLayout::autopilotAltitudeToRaw; feet
    AutopilotVerticalSpeed, // 32-bit signed feet per minute
    EngineImpulse,          // 32-bit signed; a negative write slows the aircraft
    TowerLatitude,          // 48-bit signed
    TowerLongitude,         // 48-bit unsigned turn fraction
    TowerAltitude,          // 32-bit, feet x 19975
    NewPlane,               // 16-bit, derived: 0 for a few seconds after an aircraft appears
    AircraftWord,           // 32-bit, derived: the number of the nearest aircraft of ours
    EngineSelection,        // 32-bit, derived: one bit per engine of the profile
    Overspeed,              // 1 byte, derived: airspeed above the never-exceed speed
    Held,                   // kept as written; FlightGear has no counterpart
    // Inputs of the bridge that are no word of the map (width 0):
    Ready,            // 1 once FlightGear's scenery and flight model are up
    IndicatedHeading, // the heading indicator, which the autopilot's heading bug is set against
    EngineRunning,    // 1 while the first engine runs
    GroundSpeed,      // knots over the ground
    PrimerInUse,      // 1 while a cold engine takes its fuel from the primer (the c172p's)
};

enum class Direction
{
    Fed,     // FlightGear's value is mirrored into the word
    Written, // a client's write is sent to FlightGear
    Both,
    Held,    // a client's write stays in the map and goes nowhere
    Derived, // worked out by the bridge from other values
};

struct PropertyRow
{
    quint32 offset = 0;
    int width = 0;
    Encoding encoding = Encoding::Held;
    Direction direction = Direction::Held;
    QString property; // empty for held and derived words
    // A width of 0 marks an input of the bridge that is no word of the map.
    // A fed value outside [low, high] makes the whole packet bad.
    double low = 0;
    double high = 0;
    QString reason; // why a word is held or derived
};

enum class AutopilotKind
{
    Generic, // FlightGear's own /autopilot/locks and /autopilot/settings
    // The Cessna 172P: its KAP140 steers (through its mode locks); the climbs,
    // the takeoff roll and the landing are flown by Navoria's controllers.
    Kap140,
};

// What differs between FlightGear aircraft.
struct AircraftProfile
{
    QString name;  // FlightGear's aircraft name, as /sim/aircraft gives it
    QString title; // the nearest aircraft title of ours
    int engines = 1;
    AutopilotKind autopilot = AutopilotKind::Generic;
    // The gear lever then always reads down (such aircraft report their lever up).
    bool fixedGear = false;
    // The aircraft comes out of a move on the ground with its engine off; the bridge
    // starts it again when it ran before (its auto-start switch, as at FlightGear's start).
    bool restartEngineAfterMove = false;
    // Written paths that replace the table's for this aircraft: offset, path.
    std::vector<std::pair<quint32, QString>> overrides;
    // For Navoria's controllers in FlightGear: the speed the takeoff rotates at, and
    // the speed below which the aircraft is not made to climb (each knot above it
    // allows 100 ft/min more).
    double rotateKnots = 0;
    double climbMinKnots = 0;
    // For the landing Navoria's controllers fly (none when 0): the speed on final, and
    // the steepest descent to join the approach path.
    double approachKnots = 0;
    double landingDescentFeetPerMinute = 0;
    // The fastest the landing flaps may be lowered at (faster, the c172p's lift
    // jumps and FlightGear may damage its wings).
    double landingFlapsKnots = 0;
};

class FgPropertyTable
{
public:
    // The table for one FlightGear aircraft (the generic profile when unknown).
    explicit FgPropertyTable(const QString &aircraft = QString());

    const AircraftProfile &profile() const { return m_profile; }
    const std::vector<PropertyRow> &rows() const { return m_rows; }
    // The fed rows, in the order of the fields of a packet.
    std::vector<PropertyRow> fedRows() const;
    // The rows a write at offset, length touches.
    std::vector<PropertyRow> rowsTouched(quint32 offset, quint32 length) const;
    std::optional<PropertyRow> rowAt(quint32 offset) const;

    // The profile for a FlightGear aircraft name; variants such as "c172p-float"
    // take their base aircraft's profile.
    static AircraftProfile profileFor(const QString &aircraft);
    // The never-exceed speed of the profile's title, in knots.
    double neverExceedKnots() const;

private:
    AircraftProfile m_profile;
    std::vector<PropertyRow> m_rows;
};

} // namespace fg
