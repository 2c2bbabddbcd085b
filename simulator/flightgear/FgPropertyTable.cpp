// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgPropertyTable.h"

#include "AircraftTable.h"
#include "MapLayout.h"

#include <algorithm>

namespace fg {

using namespace MapLayout;

namespace {

using E = Encoding;
using D = Direction;

// Builds a row whose property FlightGear reports. low and high bound the reported value, so they
// must also admit values that turn up in normal flight: one reading outside them makes the whole
// packet bad. The direction is Fed unless the caller passes Both, for a word that clients may
// write as well.
PropertyRow fed(quint32 offset, int width, E encoding, const char *property, double low,
                double high, D direction = D::Fed)
{
    return {offset, width, encoding, direction, QString::fromLatin1(property), low, high, {}};
}

// low and high stay 0 because they bound only fed values; they say nothing about what a client may
// write here.
PropertyRow written(quint32 offset, int width, E encoding, const char *property)
{
    return {offset, width, encoding, D::Written, QString::fromLatin1(property), 0, 0, {}};
}

// A held word has no property, so the reason takes its place in the row. The encoding is Held too:
// the bytes stay in the map as the client wrote them.
PropertyRow held(quint32 offset, int width, const char *reason)
{
    return {offset, width, E::Held, D::Held, {}, 0, 0, QString::fromLatin1(reason)};
}

// Unlike a held row, this one keeps a real encoding, since the bridge works out the value and
// still has to put it into the map in that form.
PropertyRow derived(quint32 offset, int width, E encoding, const char *reason)
{
    return {offset, width, encoding, D::Derived, {}, 0, 0, QString::fromLatin1(reason)};
}

// Every word of the map the program reads or writes. Fed paths are the same for
// every aircraft, since FlightGear is told them once at its start (the protocol
// file); only written paths have per-aircraft overrides.
std::vector<PropertyRow> baseRows()
{
    // The order of this list matters where offsets are equal. The inputs of width 0 all stand at
    // offset 0, and the stable sorts below keep them as listed, so moving one of them changes the
    // order of a packet's fields.
    std::vector<PropertyRow> rows{
        // Until both are 1 FlightGear sends placeholder positions, which are not mirrored.
        fed(0, 0, E::Ready, "/sim/sceneryloaded", 0, 1),
        fed(0, 0, E::Ready, "/sim/fdm-initialized", 0, 1),
        fed(0, 0, E::IndicatedHeading, "/instrumentation/heading-indicator/indicated-heading-deg",
            -720, 720),
        fed(0, 0, E::EngineRunning, "/engines/engine[0]/running", 0, 1),
        fed(0, 0, E::GroundSpeed, "/velocities/groundspeed-kt", -100, 2000),
        fed(0, 0, E::PrimerInUse, "/controls/engines/engine/use-primer", 0, 1),
        fed(Clock, 3, E::Clock, "/sim/time/utc/day-seconds", 0, 86400),
        fed(Pause, 4, E::Flag16, "/sim/freeze/master", 0, 1, D::Both),
        written(InstrumentLights, 1, E::Flag8, "/controls/lighting/instruments-norm"),
        written(Strobe, 1, E::Flag8, "/controls/lighting/strobe"),
        fed(MagneticVariation, 4, E::Variation, "/environment/magnetic-variation-deg", -180, 180),
        fed(IndicatedAirspeed, 4, E::Airspeed,
            "/instrumentation/airspeed-indicator/indicated-speed-kt", -100, 2000),
        fed(VerticalSpeed, 4, E::VerticalSpeed, "/velocities/vertical-speed-fps", -2000, 2000),
        fed(OnGround, 2, E::Flag16, "/gear/gear[0]/wow", 0, 1),
        derived(NewPlane, 2, E::NewPlane,
                "0 for a few seconds after FlightGear's aircraft first reports or changes"),
        derived(Overspeed, 1, E::Overspeed,
                "the indicated airspeed above the never-exceed speed of the nearest aircraft"),
        fed(PlaneLatitude, 8, E::Latitude, "/position/latitude-deg", -90, 90, D::Both),
        fed(PlaneLongitude, 8, E::Longitude, "/position/longitude-deg", -360, 360, D::Both),
        // FlightGear reports -9999 ft for one packet while it repositions.
        fed(PlaneAltitude, 8, E::Altitude, "/position/altitude-ft", -1000, 200000, D::Both),
        fed(PlanePitch, 4, E::Attitude, "/orientation/pitch-deg", -180, 180, D::Both),
        fed(PlaneBank, 4, E::Attitude, "/orientation/roll-deg", -180, 180, D::Both),
        fed(PlaneHeading, 4, E::Heading, "/orientation/heading-deg", -360, 720, D::Both),
        held(Slew, 1,
             "FlightGear has no slew mode; its position and heading are set directly instead"),
        // Set by Navoria's controllers in FlightGear while any autopilot mode is on,
        // the pilot's own included, so the map reads the master FlightGear has.
        fed(AutopilotMaster, 4, E::AutopilotMaster, "/autopilot/navoria/engaged", 0, 1, D::Both),
        written(AutopilotHeadingHold, 1, E::AutopilotHeadingHold, "/autopilot/locks/heading"),
        written(AutopilotHeading, 4, E::AutopilotHeading, "/autopilot/settings/heading-bug-deg"),
        written(AutopilotAltitudeHold, 1, E::AutopilotAltitudeHold, "/autopilot/locks/altitude"),
        written(AutopilotAltitude, 4, E::AutopilotAltitude,
                "/autopilot/settings/target-altitude-ft"),
        written(AutopilotVerticalSpeed, 4, E::AutopilotVerticalSpeed,
                "/autopilot/settings/vertical-speed-fpm"),
        held(IgnoreCrashes, 1,
             "FlightGear's crash detection belongs to the aircraft; the switch has no effect"),
        fed(Crashed, 2, E::Crashed, "/sim/crashed", 0, 1),
        // Followed by the bridge's landing, which Navoria's controllers in FlightGear fly.
        held(LandingSwitch, 1, "only the c172p is landed by the bridge; the switch lands nothing"),
        derived(EngineSelection, 4, E::EngineSelection, "one bit per engine of the aircraft"),
        derived(AircraftWord, 4, E::AircraftWord,
                "the number of the nearest aircraft of ours to FlightGear's"),
        fed(GroundAltitude, 2, E::GroundAltitude, "/position/ground-elev-ft", -2000, 40000),
        fed(Elevator, 2, E::SurfaceInverted, "/controls/flight/elevator", -1, 1, D::Both),
        fed(Aileron, 2, E::Surface, "/controls/flight/aileron", -1, 1, D::Both),
        fed(Rudder, 2, E::Surface, "/controls/flight/rudder", -1, 1, D::Both),
        fed(ElevatorTrim, 2, E::SurfaceInverted, "/controls/flight/elevator-trim", -1, 1, D::Both),
        fed(LeftBrake, 2, E::Brake, "/controls/gear/brake-left", 0, 1, D::Both),
        fed(RightBrake, 2, E::Brake, "/controls/gear/brake-right", 0, 1, D::Both),
        fed(ParkingBrake, 4, E::ParkingBrake, "/controls/gear/brake-parking", 0, 1, D::Both),
        fed(FlapsLever, 2, E::Flaps, "/controls/flight/flaps", 0, 1, D::Both),
        fed(FlapsPosition, 2, E::Flaps, "/surface-positions/flap-pos-norm", 0, 1),
        fed(GearLever, 6, E::GearLever, "/controls/gear/gear-down", 0, 1, D::Both),
        fed(GearPosition, 2, E::GearPosition, "/gear/gear[0]/position-norm", 0, 1),
        written(TowerLatitude, 6, E::TowerLatitude, "/sim/tower/latitude-deg"),
        written(TowerLongitude, 6, E::TowerLongitude, "/sim/tower/longitude-deg"),
        written(TowerAltitude, 4, E::TowerAltitude, "/sim/tower/altitude-ft"),
        fed(SpeedWord, 2, E::SpeedWord, "/instrumentation/airspeed-indicator/true-speed-kt", -100,
            2000, D::Both),
    };
    // The map counts engines from 1 and FlightGear from 0, so engine 1 becomes engine[0]. Rows are
    // made for all MaxEngines engines, whatever the aircraft has, which keeps the number of fed
    // fields the same for every aircraft.
    for (int engine = 1; engine <= MaxEngines; ++engine) {
        const QString index = QString::number(engine - 1);
        // The path holds the engine's index, so the row is made with an empty property and gets
        // its path on the next line, before it is stored.
        PropertyRow throttle = fed(throttleOffset(engine), 2, E::Throttle, "", 0, 1, D::Both);
        throttle.property = QStringLiteral("/controls/engines/engine[%1]/throttle").arg(index);
        rows.push_back(throttle);
        // The slowing impulse goes to the aircraft's speed, not to an engine.
        rows.push_back(
            written(engineImpulseOffset(engine), 4, E::EngineImpulse, "/velocities/uBody-fps"));
    }
    return rows;
}

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. A new profile goes in here; profileFor takes the first one that matches.
const std::vector<AircraftProfile> &profiles()
{
    // The fields are given by position, in the order AircraftProfile declares them. The five
    // numbers at the end are the rotation speed, the lowest climb speed, the approach speed, the
    // steepest descent and the fastest speed for landing flaps. With 62 as the lowest climb speed,
    // 70 knots allows a climb of (70 - 62) x 100 = 800 ft/min.
    static const std::vector<AircraftProfile> all{
        {QStringLiteral("c172p"),
         QStringLiteral("Cessna Skylane 182S"),
         1,
         AutopilotKind::Kap140,
         true,
         true,
         {
             // The aircraft copies the selected engine's throttle to its engine.
             {throttleOffset(1), QStringLiteral("/controls/engines/current-engine/throttle")},
             {ParkingBrake, QStringLiteral("/sim/model/c172p/brake-parking")},
             // The KAP140 steers; Navoria's controllers fly the climbs (see FgWriter).
             {AutopilotHeadingHold, QStringLiteral("/autopilot/KAP140/locks/hdg-hold")},
             {AutopilotAltitudeHold, QStringLiteral("/autopilot/navoria/locks/pitch")},
             {AutopilotAltitude, QStringLiteral("/autopilot/navoria/settings/target-altitude-ft")},
             {AutopilotVerticalSpeed,
              QStringLiteral("/autopilot/navoria/settings/vertical-speed-fpm")},
         },
         55,
         62,
         65,
         800,
         85},
    };
    return all;
}

// Keeps the name FlightGear gave, possibly empty, and borrows the title of the default aircraft.
// With no overrides the table's usual paths stand, and an approach speed of 0 means that no
// landing is flown.
AircraftProfile genericProfile(const QString &name)
{
    return {name,  AircraftTable::defaultAircraft().title,
            1,     AutopilotKind::Generic,
            false, false,
            {},    0,
            0,     0,
            0};
}

} // namespace

// The profile is looked up from the name first, then its overrides are laid over a fresh copy of
// the base rows. The table does not change afterwards; another aircraft needs another table.
FgPropertyTable::FgPropertyTable(const QString &aircraft)
    : m_profile(profileFor(aircraft))
    , m_rows(baseRows())
{
    // An override finds its row by offset alone. One that matches no row is dropped without a
    // word, and one for offset 0 would replace the path of every input of width 0, so overrides
    // are only for words of the map.
    for (const auto &[offset, path] : m_profile.overrides) {
        for (PropertyRow &row : m_rows) {
            if (row.offset == offset)
                row.property = path;
        }
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const PropertyRow &a, const PropertyRow &b) {
        return a.offset < b.offset;
    });
}

// Rebuilds the base rows instead of filtering m_rows. For the c172p, rows() gives engine 1's
// throttle as current-engine/throttle, while this still gives engine[0]/throttle, the path written
// into the protocol file.
std::vector<PropertyRow> FgPropertyTable::fedRows() const
{
    // The fed paths come from the table without overrides, so a packet's fields
    // are the same whatever aircraft FlightGear flies.
    std::vector<PropertyRow> result;
    std::vector<PropertyRow> base = baseRows();
    // The sort has to be stable: the inputs at offset 0 compare equal, and in another order a
    // packet's field would be read as a different property.
    std::stable_sort(base.begin(), base.end(), [](const PropertyRow &a, const PropertyRow &b) {
        return a.offset < b.offset;
    });
    for (const PropertyRow &row : base) {
        if (row.direction == Direction::Fed || row.direction == Direction::Both)
            result.push_back(row);
    }
    return result;
}

// Treats the row and the write as half-open byte ranges and keeps the rows where they overlap,
// even partly. A row at 100 of width 4 covers 100 to 103: a write of 4 bytes at 102 touches it,
// one at 104 does not.
std::vector<PropertyRow> FgPropertyTable::rowsTouched(quint32 offset, quint32 length) const
{
    std::vector<PropertyRow> result;
    for (const PropertyRow &row : m_rows) {
        // The inputs of width 0 at offset 0 never pass the first test, so no client write reaches
        // them. The sums are 32-bit and wrap, so offset + length must stay within that range.
        if (offset < row.offset + quint32(row.width) && row.offset < offset + length)
            result.push_back(row);
    }
    return result;
}

// Finds a row only by its first byte; an offset in the middle of a word gives nothing. Where rows
// share an offset the first one wins, so offset 0 gives the /sim/sceneryloaded input.
std::optional<PropertyRow> FgPropertyTable::rowAt(quint32 offset) const
{
    for (const PropertyRow &row : m_rows) {
        if (row.offset == offset)
            return row;
    }
    return std::nullopt;
}

AircraftProfile FgPropertyTable::profileFor(const QString &aircraft)
{
    for (const AircraftProfile &profile : profiles()) {
        // The '-' keeps longer names apart: "c172p-float" matches c172p, "c172px" does not. Case
        // counts. A variant gets the profile with the base name in it, not its own.
        if (aircraft == profile.name || aircraft.startsWith(profile.name + QLatin1Char('-')))
            return profile;
    }
    return genericProfile(aircraft);
}

double FgPropertyTable::neverExceedKnots() const
{
    const std::optional<AircraftType> type = AircraftTable::byTitle(m_profile.title);
    // A title the aircraft table does not know falls back to the default aircraft's limit, so the
    // caller always has a speed to compare with.
    return type ? type->neverExceedKnots : AircraftTable::defaultAircraft().neverExceedKnots;
}

} // namespace fg
