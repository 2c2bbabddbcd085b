// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgLanding.h"

#include "FgWriter.h"
#include "GeoMath.h"
#include "MapLayout.h"
#include "Scenery.h"
#include "VariableMap.h"

#include <cmath>

namespace fg {

using namespace MapLayout;

namespace {

// Turns each packet's variable map into the property writes that carry an automatic landing.
// follow() is the entry: with the switch on it calls look() until Autoland engages a runway, then
// approach() on each packet until end() releases the controllers. Nothing is sent from here; the
// caller gets a list whose order matters, because targets have to precede the mode that uses them.
// The m_sent fields, m_fullFlaps and m_spent remember what went out, so that steady packets return
// an empty list.
const QString Settings = QStringLiteral("/autopilot/navoria/settings/");
const QString Locks = QStringLiteral("/autopilot/navoria/locks/");
const QString Kap140Locks = QStringLiteral("/autopilot/KAP140/locks/");

// The locks/landing modes of Navoria's controllers.
constexpr double Off = 0;
constexpr double Join = 1;
constexpr double Final = 2;
constexpr double Rollout = 3;

// A joining target changed by less than this is not sent again.
constexpr double HeadingStepDegrees = 0.5;
constexpr double VerticalSpeedStep = 25;

PropertySet set(const QString &path, double value)
{
    return PropertySet::number(path, value);
}

PropertySet landingLock(double mode)
{
    return PropertySet::number(Locks + QStringLiteral("landing"), mode, true);
}

// The general entry for the title, or the default aircraft, supplies the fields Autoland needs;
// the approach speed and the descent rate are then overwritten with those of the FlightGear
// profile, so the landing is flown by the latter.
AircraftType landingAircraft(const AircraftProfile &profile)
{
    AircraftType type =
        AircraftTable::byTitle(profile.title).value_or(AircraftTable::defaultAircraft());
    type.approachKnots = profile.approachKnots;
    type.descentFeetPerMinute = profile.landingDescentFeetPerMinute;
    return type;
}

} // namespace

FgLanding::FgLanding(const FgPropertyTable &table, Runways runways)
    : m_table(table)
    , m_aircraft(landingAircraft(table.profile()))
    , m_runways(std::move(runways))
{}

// Both copies change together because m_aircraft is worked out from the table. A landing under way
// is not ended: its next packet is simply flown with the new speeds.
void FgLanding::setTable(const FgPropertyTable &table)
{
    m_table = table;
    m_aircraft = landingAircraft(table.profile());
}

std::vector<PropertySet> FgLanding::follow(const VariableMap &map, bool standing,
                                           QStringList *notes)
{
    // Switching off is what arms the landing again, so m_spent is cleared even when nothing was
    // flying. A landing in progress is ended as not stopped, which leaves the parking brake alone.
    if (map.u8(LandingSwitch) == 0) {
        m_spent = false;
        return m_autoland.active() ? end(false) : std::vector<PropertySet>{};
    }
    // A profile without a positive approach speed gets no landing at all.
    if (m_spent || m_table.profile().approachKnots <= 0)
        return {};
    if (!m_autoland.active())
        return look(map, notes);
    return approach(map, standing, notes);
}

// Once a second while the switch is on and the aircraft flies: the runway end ahead.
std::vector<PropertySet> FgLanding::look(const VariableMap &map, QStringList *notes)
{
    if (map.u16(OnGround) != 0 || (m_lookedAt.isValid() && m_lookedAt.elapsed() < LookIntervalMs))
        return {};
    // Restarted before the outcome is known, so a look that finds nothing also waits the full
    // interval before the next one.
    m_lookedAt.start();
    const std::optional<const Scenery *> read = m_runways();
    if (!read) {
        // exchange() sets the flag as it reads it, so the note is given once and not at every
        // look; the flag is not cleared when the switch goes off.
        if (!std::exchange(m_readingNoted, true) && notes)
            notes->append(QStringLiteral("the landing waits for FlightGear's runways, still "
                                         "being read"));
        return {};
    }
    const Scenery *runways = *read;
    if (!runways) {
        if (!std::exchange(m_noRunwaysNoted, true) && notes)
            notes->append(QStringLiteral("the landing has no runways to land on"));
        return {};
    }
    const double latitude = latitudeFromRaw(map.s64(PlaneLatitude));
    const double longitude = longitudeFromRaw(map.s64(PlaneLongitude));
    const double altitude = altitudeFromRaw(map.s64(PlaneAltitude));
    const double heading = GeoMath::normalized(decodeHeading(map.s32(PlaneHeading)));
    if (!m_autoland.engage(*runways, m_aircraft, latitude, longitude, altitude, heading,
                           speedFromRaw(map.s32(IndicatedAirspeed)))) {
        return {};
    }
    const SceneryRunway &runway = m_autoland.runway();
    if (notes) {
        notes->append(
            QStringLiteral("landing on runway %1 (%2 NM ahead, threshold %3 ft)%4")
                .arg(runway.designator)
                .arg(GeoMath::distanceNm(latitude, longitude, runway.latitude, runway.longitude), 0,
                     'f', 1)
                .arg(runway.elevationFeet, 0, 'f', 0)
                .arg(m_autoland.phase() == Autoland::Phase::Join
                         ? QStringLiteral(", joining its centre line first")
                         : QString()));
    }
    // Forget what an earlier landing sent. A heading of -1 cannot come from guidance, so
    // joinTargets() takes it as nothing sent yet and sends its first targets whatever they are.
    m_fullFlaps = false;
    m_sentFinal = false;
    m_sentHeading = -1;
    // The KAP140 stands aside while Navoria's controllers fly the landing.
    std::vector<PropertySet> sets;
    for (const char *lock : {"hdg-hold", "alt-hold", "roll-axis", "pitch-axis"})
        sets.push_back(set(Kap140Locks + QLatin1String(lock), 0));
    for (const char *mode : {"roll-mode", "pitch-mode"})
        sets.push_back(set(Kap140Locks + QLatin1String(mode), 0));
    const std::vector<PropertySet> line =
        FgWriter::line(runway.latitude, runway.longitude, runway.trueHeading);
    sets.insert(sets.end(), line.begin(), line.end());
    sets.push_back(set(Settings + QStringLiteral("runway-elevation-ft"), runway.elevationFeet));
    // The targets go before the mode, so that it never starts on stale ones.
    const std::vector<PropertySet> first = approach(map, false, notes);
    sets.insert(sets.end(), first.begin(), first.end());
    // The phase is read after approach() has run. On final, startFinal() has already put its own
    // mode last in the list, and a Join behind it would undo that; when joining, joinTargets()
    // sends targets without a mode, so it is added here.
    if (m_autoland.phase() == Autoland::Phase::Join)
        sets.push_back(landingLock(Join));
    return sets;
}

// The order of the tests decides the phase: a rollout waits for the stop, then the overshoot, then
// the touchdown, and only an aircraft still in the air gets guidance.
std::vector<PropertySet> FgLanding::approach(const VariableMap &map, bool standing,
                                             QStringList *notes)
{
    const double latitude = latitudeFromRaw(map.s64(PlaneLatitude));
    const double longitude = longitudeFromRaw(map.s64(PlaneLongitude));
    const double knots = speedFromRaw(map.s32(IndicatedAirspeed));
    // The c172p's nose wheel: the touchdown is over once it is down too.
    const bool onGround = map.u16(OnGround) != 0;
    // During the rollout FlightGear's controllers need nothing new, so the list stays empty until
    // the aircraft has stood long enough.
    if (m_autoland.phase() == Autoland::Phase::Rollout) {
        if (!stoppedOnTheGround(map, standing))
            return {};
        m_spent = true;
        if (notes)
            notes->append(
                QStringLiteral("landed and stopped on runway %1").arg(runway().designator));
        return end(true);
    }
    // Tested ahead of the touchdown: a packet that shows both ends the landing instead of starting
    // a rollout.
    if (m_autoland.overshot(latitude, longitude)) {
        m_spent = true;
        if (notes)
            notes->append(QStringLiteral("the landing flew past the runway's end without "
                                         "touching down; it ends"));
        return end(false);
    }
    if (onGround) {
        m_autoland.touchedDown();
        // Standing time left over from an earlier landing must not count towards this stop.
        m_standingSince.invalidate();
        return {landingLock(Rollout)};
    }
    const Autoland::Guidance guidance = m_autoland.approach(
        m_aircraft, latitude, longitude, altitudeFromRaw(map.s64(PlaneAltitude)), knots);
    std::vector<PropertySet> sets;
    // Sent once per landing. If the aircraft is still too fast when Autoland asks for the flaps,
    // m_fullFlaps stays false and a later, slower packet sends them.
    if (guidance.landingFlaps && !m_fullFlaps && knots <= m_table.profile().landingFlapsKnots) {
        m_fullFlaps = true;
        sets.push_back(PropertySet::number(QStringLiteral("/controls/flight/flaps"), LandingFlaps));
    }
    std::vector<PropertySet> mode;
    if (m_autoland.phase() == Autoland::Phase::Join)
        mode = joinTargets(guidance);
    else if (!m_sentFinal)
        mode = startFinal();
    sets.insert(sets.end(), mode.begin(), mode.end());
    return sets;
}

// A paused FlightGear stands still whatever it did: the time standing counts only
// while it runs.
bool FgLanding::stoppedOnTheGround(const VariableMap &map, bool standing)
{
    // One paused or moving packet throws away the time gathered so far. Standing for 600 ms, a
    // pause, then standing again needs a new full 1000 ms after the pause.
    if (map.s32(Pause) != 0 || !standing) {
        m_standingSince.invalidate();
        return false;
    }
    if (!m_standingSince.isValid())
        m_standingSince.start();
    return m_standingSince.elapsed() >= StoppedCheckMs;
}

// Down the path onto the centre line, and keeping it on the ground.
std::vector<PropertySet> FgLanding::startFinal()
{
    m_sentFinal = true;
    // The mode comes last, so the speed and the ground steering are in place when the final
    // begins.
    return {set(Settings + QStringLiteral("landing-speed-kt"), m_aircraft.approachKnots),
            set(Locks + QStringLiteral("ground-steer"), 1), landingLock(Final)};
}

std::vector<PropertySet> FgLanding::joinTargets(const Autoland::Guidance &guidance)
{
    // Back in the joining phase the final counts as unsent, so the next change to it sends
    // startFinal() again.
    m_sentFinal = false;
    // Compared with the last targets sent, not with the last packet, so a slow drift adds up and
    // is sent in the end. After 90.0 degrees and -500 ft/min, 90.3 and -510 send nothing, while
    // 90.3 and -530 send all three targets, since 30 is not under 25.
    if (m_sentHeading >= 0 &&
        std::abs(GeoMath::signedDifference(guidance.trueHeading, m_sentHeading)) <
            HeadingStepDegrees &&
        std::abs(guidance.verticalSpeed - m_sentVerticalSpeed) < VerticalSpeedStep) {
        return {};
    }
    m_sentHeading = guidance.trueHeading;
    m_sentVerticalSpeed = guidance.verticalSpeed;
    return {set(Settings + QStringLiteral("landing-heading-deg"), guidance.trueHeading),
            set(Settings + QStringLiteral("landing-vertical-speed-fpm"), guidance.verticalSpeed),
            set(Settings + QStringLiteral("landing-speed-kt"), guidance.speedKnots)};
}

// Stopped on the runway: the parking brake holds it. Otherwise the controllers let
// go where they are, and the brakes of a rollout.
std::vector<PropertySet> FgLanding::end(bool stopped)
{
    // Read before disengage(), which may change the phase.
    const bool rolling = m_autoland.phase() == Autoland::Phase::Rollout;
    m_autoland.disengage();
    std::vector<PropertySet> sets{landingLock(Off), set(Locks + QStringLiteral("ground-steer"), 0)};
    // The wheel brakes are released only after a rollout; a landing given up in the air leaves
    // them as they were.
    if (rolling) {
        sets.push_back(set(QStringLiteral("/controls/gear/brake-left"), 0));
        sets.push_back(set(QStringLiteral("/controls/gear/brake-right"), 0));
    }
    if (stopped) {
        // The property's path comes from the table; an aircraft whose table has no parking brake
        // row gets no write for it.
        if (const std::optional<PropertyRow> brake = m_table.rowAt(ParkingBrake))
            sets.push_back(PropertySet::number(brake->property, 1, true));
    }
    return sets;
}

} // namespace fg
