// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgWriter.h"

#include "FgRunwayLine.h"
#include "GeoMath.h"
#include "MapLayout.h"
#include "Scenery.h"
#include "VariableMap.h"

#include <algorithm>
#include <cmath>

namespace fg {

using namespace MapLayout;

namespace {

constexpr double FeetPerSecondPerKnot = 1.6878099;
constexpr double SurfaceFull = 16383;
constexpr double AttitudeRawPerDegree = 1e7;

const QString Kap140 = QStringLiteral("/autopilot/KAP140");
const QString Navoria = QStringLiteral("/autopilot/navoria");
constexpr double MetresPerDegreeLatitude = GeoMath::NmPerDegreeLatitude * GeoMath::MetresPerNm;

PropertySet set(const QString &path, double value, bool verify = false)
{
    return PropertySet::number(path, value, verify);
}

double flag(bool on)
{
    return on ? 1 : 0;
}

} // namespace

FgWriter::FgWriter(const FgPropertyTable &table)
    : m_table(table)
{}

// The autopilot steers the bug against the heading indicator, which may have
// drifted from the true heading; the bug keeps the wanted turn relative to it.
double FgWriter::headingBug(const VariableMap &map) const
{
    const double magnetic = autopilotHeadingFromRaw(map.s32(AutopilotHeading));
    if (!m_indicatedHeading)
        return GeoMath::normalized(magnetic);
    const double wantedTrue = magnetic + magneticVariationFromRaw(map.s32(MagneticVariation));
    const double trueNow = decodeHeading(map.s32(PlaneHeading));
    return GeoMath::normalized(*m_indicatedHeading +
                               GeoMath::signedDifference(wantedTrue, trueNow));
}

std::vector<PropertySet> FgWriter::placement(const VariableMap &map)
{
    const double latitude = m_latitude.value_or(latitudeFromRaw(map.s64(PlaneLatitude)));
    const double longitude = m_longitude.value_or(longitudeFromRaw(map.s64(PlaneLongitude)));
    m_latitude.reset();
    m_longitude.reset();
    if (m_movedAt.isValid() && m_movedAt.elapsed() < SameTargetMs &&
        GeoMath::distanceNm(latitude, longitude, m_movedLatitude, m_movedLongitude) <
            SameTargetNm) {
        return {};
    }
    // The heading a client wrote lately, else the one the aircraft has.
    const bool recentHeading = m_heading && m_headingAt.elapsed() < 60000;
    const double heading =
        recentHeading ? *m_heading : GeoMath::normalized(decodeHeading(map.s32(PlaneHeading)));
    const double altitude = altitudeFromRaw(map.s64(PlaneAltitude));
    const double groundFeet = map.s16(GroundAltitude) / MetresPerFoot;
    const bool airborne = map.u16(OnGround) == 0 && altitude - groundFeet > 500;
    // The same target is the one the client asked for: it writes that one again.
    m_movedLatitude = latitude;
    m_movedLongitude = longitude;
    GeoMath::Point placed{latitude, longitude};
    double placedHeading = heading;
    if (const std::optional<SceneryRunway> runway =
            airborne ? std::nullopt : runwayUnder(latitude, longitude, heading)) {
        placed = abeamOnCentreLine(*runway, latitude, longitude);
        placedHeading = runway->trueHeading;
    }

    const auto preset = [](const char *name) {
        return QStringLiteral("/sim/presets/") + QLatin1String(name);
    };
    std::vector<PropertySet> sets{
        // A start airport or runway would win over the position.
        PropertySet::text(preset("airport-id"), QString()),
        PropertySet::text(preset("runway"), QString()),
        set(preset("airport-requested"), 0),
        set(preset("runway-requested"), 0),
        set(preset("offset-distance-nm"), 0),
        set(preset("onground"), flag(!airborne)),
        set(preset("altitude-ft"), airborne ? altitude : -9999),
        set(preset("airspeed-kt"),
            airborne ? std::max(0.0, speedFromRaw(map.s32(IndicatedAirspeed))) : 0),
        set(preset("latitude-deg"), placed.latitude),
        set(preset("longitude-deg"), placed.longitude),
        set(preset("heading-deg"), placedHeading),
        PropertySet::command(QStringLiteral("reposition")),
    };
    m_movedToGround = !airborne;
    // A start after an earlier move that has not ended yet is owed still: this move
    // stops the engine it may have got going, or leaves it stopped.
    m_engineRestart = !airborne && m_table.profile().restartEngineAfterMove &&
                      (m_engineRunning.value_or(false) || m_holdThrottles);
    m_holdThrottles = m_holdThrottles || m_engineRestart;
    m_movedAt.start();
    return sets;
}

std::vector<PropertySet> FgWriter::engineStart()
{
    // A move on the ground leaves the aircraft as FlightGear starts it, cold: this is
    // the aircraft's own start-up (its securing gear off, switches, levers, starter),
    // with the mixture full rich.
    const auto securing = [](const char *name) {
        return set(QStringLiteral("/sim/model/c172p/") + QLatin1String(name), 0);
    };
    return {
        securing("securing/chock"),
        securing("securing/cowl-plugs-visible"),
        securing("securing/pitot-cover-visible"),
        securing("securing/tiedownL-visible"),
        securing("securing/tiedownR-visible"),
        securing("securing/tiedownT-visible"),
        securing("cockpit/control-lock-placed"),
        // The move leaves the aircraft's damage model "repairing", which holds the
        // parking brake on; its own timer that ends the repair does not run after a
        // move, so it is ended here.
        set(QStringLiteral("/fdm/jsbsim/damage/repairing"), 0),
        set(QStringLiteral("/fdm/jsbsim/damage/traversing"), 0),
        set(QStringLiteral("/controls/switches/magnetos"), 3),
        set(QStringLiteral("/controls/engines/current-engine/throttle"), 0.2),
        set(QStringLiteral("/controls/engines/current-engine/mixture"), 1),
        set(QStringLiteral("/controls/switches/master-bat"), 1),
        set(QStringLiteral("/controls/switches/master-alt"), 1),
        set(QStringLiteral("/controls/switches/master-avionics"), 1),
        set(QStringLiteral("/controls/engines/engine[0]/primer-lever"), 0),
        set(QStringLiteral("/controls/engines/engine[0]/primer"), 3),
        set(QStringLiteral("/controls/switches/starter"), 1),
        set(QStringLiteral("/engines/active-engine/auto-start"), 1),
    };
}

std::vector<PropertySet> FgWriter::engineStartEnd()
{
    return {set(QStringLiteral("/controls/switches/starter"), 0),
            set(QStringLiteral("/engines/active-engine/auto-start"), 0)};
}

bool FgWriter::holdThrottlesForAStart()
{
    m_holdThrottles = m_holdThrottles || m_table.profile().restartEngineAfterMove;
    return m_holdThrottles;
}

std::vector<PropertySet> FgWriter::controlsAfterStart()
{
    m_holdThrottles = false;
    return m_lastControls;
}

std::vector<PropertySet> FgWriter::airspeed(double knots)
{
    const double feetPerSecond = std::max(0.0, knots) * FeetPerSecondPerKnot;
    std::vector<PropertySet> sets{set(QStringLiteral("/velocities/uBody-fps"), feetPerSecond)};
    if (feetPerSecond == 0) {
        sets.push_back(set(QStringLiteral("/velocities/vBody-fps"), 0));
        sets.push_back(set(QStringLiteral("/velocities/wBody-fps"), 0));
    }
    return sets;
}

std::vector<PropertySet> FgWriter::pause(bool paused, bool onGround)
{
    // The master alone freezes neither the clock nor, in flight, the aircraft.
    return {set(QStringLiteral("/sim/freeze/master"), flag(paused), true),
            set(QStringLiteral("/sim/freeze/clock"), flag(paused && !onGround), true)};
}

std::vector<PropertySet> FgWriter::translate(const VariableMap &map, quint32 offset, quint32 length,
                                             QStringList *notes)
{
    std::vector<PropertySet> sets;
    const std::vector<PropertyRow> rows = m_table.rowsTouched(offset, length);
    // A pending move goes before any other word, so FlightGear gets them in order.
    const bool onlyPosition =
        !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const PropertyRow &row) {
            return row.offset == PlaneLatitude || row.offset == PlaneLongitude;
        });
    if (placementPending() && !onlyPosition)
        sets = placement(map);
    if (rows.empty() && notes && !m_noted.contains(offset)) {
        m_noted.insert(offset);
        notes->append(QStringLiteral("a write at 0x%1 (%2 bytes) has no FlightGear counterpart; "
                                     "it stays in the map")
                          .arg(offset, 0, 16)
                          .arg(length));
    }
    for (const PropertyRow &row : rows)
        translateRow(map, row, sets, notes);
    return sets;
}

void FgWriter::keepControl(const PropertySet &sent)
{
    for (PropertySet &kept : m_lastControls) {
        if (kept.path == sent.path) {
            kept = sent;
            return;
        }
    }
    m_lastControls.push_back(sent);
}

void FgWriter::noteOnce(const PropertyRow &row, const QString &why, QStringList *notes)
{
    if (!notes || m_noted.contains(row.offset))
        return;
    m_noted.insert(row.offset);
    notes->append(QStringLiteral("a write at 0x%1 is not sent to FlightGear: %2")
                      .arg(row.offset, 0, 16)
                      .arg(why));
}

void FgWriter::translateRow(const VariableMap &map, const PropertyRow &row,
                            std::vector<PropertySet> &sets, QStringList *notes)
{
    switch (row.direction) {
    case Direction::Held:
    case Direction::Derived:
        // The landing switch is the landing's to follow, for aircraft it lands.
        if (row.offset != LandingSwitch || m_table.profile().approachKnots <= 0)
            noteOnce(row, row.reason, notes);
        return;
    case Direction::Fed:
        noteOnce(row, QStringLiteral("%1 is only read from FlightGear").arg(row.property), notes);
        return;
    case Direction::Written:
    case Direction::Both:
        break;
    }
    const quint32 at = row.offset;
    const QString &path = row.property;
    const bool kap140 = m_table.profile().autopilot == AutopilotKind::Kap140;
    switch (row.encoding) {
    case Encoding::Latitude:
        m_latitude = latitudeFromRaw(map.s64(at));
        break;
    case Encoding::Longitude:
        m_longitude = longitudeFromRaw(map.s64(at));
        break;
    case Encoding::Altitude: {
        const double feet = altitudeFromRaw(map.s64(at));
        const double groundFeet = map.s16(GroundAltitude) / MetresPerFoot;
        const bool nearGround = std::abs(feet - groundFeet) <= GroundBandFeet;
        const bool afterGroundMove =
            m_movedToGround && m_movedAt.isValid() && m_movedAt.elapsed() < AfterGroundMoveMs;
        if (map.u16(OnGround) != 0 || nearGround || afterGroundMove) {
            noteOnce(row,
                     QStringLiteral("an altitude at or near the ground is left to FlightGear, "
                                    "which keeps the aircraft on its gear"),
                     notes);
            break;
        }
        sets.push_back(set(path, feet));
        break;
    }
    case Encoding::Heading: {
        const double heading = GeoMath::normalized(decodeHeading(map.s32(at)));
        m_heading = heading;
        m_headingAt.start();
        sets.push_back(set(path, heading));
        sets.push_back(set(QStringLiteral("/sim/presets/heading-deg"), heading));
        break;
    }
    case Encoding::Attitude:
        sets.push_back(set(path, map.s32(at) / AttitudeRawPerDegree));
        break;
    case Encoding::Flag8:
        sets.push_back(set(path, flag(map.u8(at) != 0), true));
        break;
    case Encoding::Flag16: {
        const bool on = (row.width == 4 ? map.s32(at) : map.u16(at)) != 0;
        if (at == Pause) {
            const auto both = pause(on, map.u16(OnGround) != 0);
            sets.insert(sets.end(), both.begin(), both.end());
        } else {
            sets.push_back(set(path, flag(on), true));
        }
        break;
    }
    case Encoding::Throttle: {
        const PropertySet throttle =
            set(path, std::clamp(map.s16(at) / double(ThrottleFull), 0.0, 1.0), true);
        keepControl(throttle);
        if (!m_holdThrottles)
            sets.push_back(throttle);
        break;
    }
    case Encoding::Brake:
        sets.push_back(set(path, std::clamp(map.s16(at) / double(BrakeFull), 0.0, 1.0), true));
        break;
    case Encoding::Flaps:
        sets.push_back(set(path, std::clamp(map.u16(at) / double(FlapsFull), 0.0, 1.0), true));
        break;
    case Encoding::GearLever:
        if (m_table.profile().fixedGear) {
            noteOnce(row, QStringLiteral("the aircraft's gear is fixed"), notes);
            break;
        }
        sets.push_back(set(path, flag(map.u16(at) >= GearDown / 2), true));
        break;
    case Encoding::Surface:
        sets.push_back(set(path, std::clamp(map.s16(at) / SurfaceFull, -1.0, 1.0)));
        break;
    case Encoding::SurfaceInverted:
        sets.push_back(set(path, -std::clamp(map.s16(at) / SurfaceFull, -1.0, 1.0)));
        break;
    case Encoding::ParkingBrake:
        sets.push_back(set(path, flag(map.s32(at) < 0), true));
        keepControl(sets.back());
        break;
    case Encoding::SpeedWord: {
        const auto speed = airspeed(map.u16(at) / SpeedWordPerKnot);
        sets.insert(sets.end(), speed.begin(), speed.end());
        break;
    }
    case Encoding::EngineImpulse: {
        const qint32 impulse = map.s32(at);
        if (impulse >= 0)
            break;
        // As the simulator does: |v| / 20 speed-word units come off the speed.
        const double knots = map.u16(SpeedWord) / SpeedWordPerKnot;
        const double slower = knots + impulse / ImpulsePerSpeedUnit / SpeedWordPerKnot;
        const auto speed = airspeed(slower);
        sets.insert(sets.end(), speed.begin(), speed.end());
        break;
    }
    case Encoding::TowerLatitude:
    case Encoding::TowerLongitude:
    case Encoding::TowerAltitude: {
        // The tower view stays where it is put only with its own placement off.
        sets.push_back(set(QStringLiteral("/sim/tower/auto-position"), 0));
        double value = 0;
        if (row.encoding == Encoding::TowerLatitude) {
            value = towerLatitudeFromRaw(map.s48(at));
        } else if (row.encoding == Encoding::TowerLongitude) {
            value = towerLongitudeFromRaw(map.u48(at));
            if (value >= 180)
                value -= 360;
        } else {
            value = towerAltitudeFromRaw(map.s32(at));
        }
        sets.push_back(set(path, value));
        break;
    }
    case Encoding::AutopilotHeading:
        sets.push_back(
            set(QStringLiteral("/autopilot/settings/heading-bug-deg"), headingBug(map), true));
        break;
    case Encoding::AutopilotAltitude:
        sets.push_back(set(path, autopilotAltitudeFromRaw(map.s32(at)), true));
        break;
    case Encoding::AutopilotVerticalSpeed:
        sets.push_back(set(path, kap140 ? verticalSpeedSetting(map) : map.s32(at), true));
        break;
    case Encoding::AutopilotMaster:
    case Encoding::AutopilotHeadingHold:
    case Encoding::AutopilotAltitudeHold:
        if (!autopilotModes(map, sets)) {
            noteOnce(row,
                     QStringLiteral("with the autopilot master off only the heading bug is set; "
                                    "no mode and no control surface is touched"),
                     notes);
        }
        break;
    default:
        noteOnce(row, QStringLiteral("no conversion for this word"), notes);
        break;
    }
}

// In altitude mode the client's rate is how fast to climb or descend to the
// altitude; without altitude hold it is the rate flown.
double FgWriter::verticalSpeedSetting(const VariableMap &map)
{
    const double feetPerMinute = map.s32(AutopilotVerticalSpeed);
    if (map.u8(AutopilotAltitudeHold) == 0)
        return feetPerMinute;
    return std::abs(feetPerMinute) >= 100 ? std::abs(feetPerMinute) : DefaultClimbFpm;
}

// The modes follow the three switches of the map together, so the order in which
// a client writes them does not matter. The master is FlightGear's (the map reads
// it from there): with it off nothing is sent unless the modes were switched on
// here, and then only they are switched off, leaving the surfaces to the pilot.
bool FgWriter::autopilotModes(const VariableMap &map, std::vector<PropertySet> &sets)
{
    if (m_landingFlies)
        return true;
    const bool master = map.s32(AutopilotMaster) != 0;
    if (!master && !m_engaged)
        return false;
    m_engaged = master;
    const bool heading = master && map.u8(AutopilotHeadingHold) != 0;
    const bool altitude = master && map.u8(AutopilotAltitudeHold) != 0;
    if (m_table.profile().autopilot == AutopilotKind::Kap140) {
        kap140Modes(map, heading, altitude, sets);
        return true;
    }
    // FlightGear's own autopilot takes its modes as words; an empty one is off.
    PropertySet headingLock = set(QStringLiteral("/autopilot/locks/heading"), 0, true);
    headingLock.word = heading ? QStringLiteral("dg-heading-hold") : QString();
    PropertySet altitudeLock = set(QStringLiteral("/autopilot/locks/altitude"), 0, true);
    altitudeLock.word = altitude ? QStringLiteral("altitude-hold")
                                 : (master ? QStringLiteral("vertical-speed-hold") : QString());
    sets.push_back(headingLock);
    sets.push_back(altitudeLock);
    return true;
}

// The KAP140 steers (roll modes: 0 off, 1 wings level, 2 heading); its pitch
// modes stay off, since its altitude mode caps any climb at about 400 ft/min:
// Navoria's controllers fly the pitch (0 off, 1 vertical speed, 2 altitude).
// The targets go first, so a mode never starts on a stale one.
void FgWriter::kap140Modes(const VariableMap &map, bool heading, bool altitude,
                           std::vector<PropertySet> &sets)
{
    const bool master = m_engaged;
    if (master) {
        const AircraftProfile &profile = m_table.profile();
        sets.push_back(set(Navoria + QStringLiteral("/settings/rotate-kt"), profile.rotateKnots));
        sets.push_back(
            set(Navoria + QStringLiteral("/settings/climb-min-kt"), profile.climbMinKnots));
        sets.push_back(set(Navoria + QStringLiteral("/settings/target-altitude-ft"),
                           autopilotAltitudeFromRaw(map.s32(AutopilotAltitude)), true));
        sets.push_back(set(Navoria + QStringLiteral("/settings/vertical-speed-fpm"),
                           verticalSpeedSetting(map), true));
    }
    if (heading) {
        sets.push_back(
            set(QStringLiteral("/autopilot/settings/heading-bug-deg"), headingBug(map), true));
        sets.push_back(set(Kap140 + QStringLiteral("/settings/target-intercept-angle"), 0));
    }
    const auto lock = [&sets](const QString &path, double value) {
        PropertySet watched = set(path, value, true);
        watched.watch = true;
        sets.push_back(watched);
    };
    lock(Kap140 + QStringLiteral("/locks/hdg-hold"), flag(heading));
    lock(Kap140 + QStringLiteral("/locks/alt-hold"), 0);
    lock(Kap140 + QStringLiteral("/locks/roll-axis"), flag(master));
    lock(Kap140 + QStringLiteral("/locks/pitch-axis"), 0);
    lock(Kap140 + QStringLiteral("/locks/roll-mode"), master ? (heading ? 2 : 1) : 0);
    lock(Kap140 + QStringLiteral("/locks/pitch-mode"), 0);
    if (!master)
        m_haveGroundLine = false;
    else if (!m_haveGroundLine && map.u16(OnGround) != 0)
        groundLine(map, sets);
    lock(Navoria + QStringLiteral("/locks/pitch"), master ? (altitude ? 2 : 1) : 0);
    lock(Navoria + QStringLiteral("/locks/ground-steer"), flag(m_haveGroundLine));
}

// The takeoff roll keeps the centre line of the runway the aircraft stands on when
// the autopilot comes on, or where no runway is known there, the line it stands on.
void FgWriter::groundLine(const VariableMap &map, std::vector<PropertySet> &sets)
{
    const double latitude = latitudeFromRaw(map.s64(PlaneLatitude));
    const double longitude = longitudeFromRaw(map.s64(PlaneLongitude));
    const double heading = GeoMath::normalized(decodeHeading(map.s32(PlaneHeading)));
    const std::optional<SceneryRunway> runway = runwayUnder(latitude, longitude, heading);
    const std::vector<PropertySet> kept =
        runway ? line(runway->latitude, runway->longitude, runway->trueHeading)
               : line(latitude, longitude, heading);
    sets.insert(sets.end(), kept.begin(), kept.end());
    m_haveGroundLine = true;
}

std::optional<SceneryRunway> FgWriter::runwayUnder(double latitude, double longitude,
                                                   double trueHeading) const
{
    const Scenery *runways = m_runways ? m_runways() : nullptr;
    if (!runways)
        return std::nullopt;
    return fg::runwayUnder(*runways, latitude, longitude, trueHeading);
}

std::vector<PropertySet> FgWriter::line(double latitude, double longitude, double course)
{
    const double radians = course * M_PI / 180;
    const QString line = Navoria + QStringLiteral("/settings/line-");
    return {set(line + QStringLiteral("latitude-deg"), latitude),
            set(line + QStringLiteral("longitude-deg"), longitude),
            set(line + QStringLiteral("course-deg"), course),
            set(line + QStringLiteral("east-m-per-deg"),
                MetresPerDegreeLatitude * std::cos(latitude * M_PI / 180)),
            set(line + QStringLiteral("sin"), std::sin(radians)),
            set(line + QStringLiteral("cos"), std::cos(radians))};
}

} // namespace fg
