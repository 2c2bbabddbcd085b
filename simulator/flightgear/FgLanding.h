// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automatic landing in FlightGear, as the simulator lands: while the landing
// switch is on and the aircraft flies, the runway end ahead is taken from
// FlightGear's own runways, and Navoria's controllers in FlightGear fly the
// approach to it (joining the extended centre line first where a straight-in
// cannot make it), the flare, the touchdown and the rollout on the centre line,
// braking to a stop. FlightGear runs the controllers every frame; the landing
// only switches them on and sets their targets, following the aircraft packet by
// packet from one phase to the next. The switch lands once: it is spent when the
// landing ends (stopped, or past the runway without touching down) until it is
// switched off and on again.

#include "AircraftTable.h"
#include "Autoland.h"
#include "FgProperties.h"
#include "FgPropertyTable.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Scenery;
class VariableMap;

namespace fg {

class FgLanding
{
public:
    // The runways: nothing while they are still being read (the landing looks
    // again a second later), null when there are none.
    using Runways = std::function<std::optional<const Scenery *>()>;
    // Stopped on the runway once it has stood still over the ground this long
    // while FlightGear runs (the airspeed reads the wind as well).
    static constexpr qint64 StoppedCheckMs = 1000;
    // How often an armed switch looks again for a runway ahead.
    static constexpr qint64 LookIntervalMs = 1000;
    // The c172p's flaps: full on final within Autoland's distance, once slow enough.
    static constexpr double LandingFlaps = 1;

    FgLanding(const FgPropertyTable &table, Runways runways);
    void setTable(const FgPropertyTable &table);

    // What to send for the aircraft as this packet's map shows it, standing still
    // on the ground or not; notes receives what the landing did or could not do.
    std::vector<PropertySet> follow(const VariableMap &map, bool standing, QStringList *notes);

    Autoland::Phase phase() const { return m_autoland.phase(); }
    // Whether the landing flies the aircraft (the autopilot's own modes stand aside).
    bool flies() const { return m_autoland.active(); }
    const SceneryRunway &runway() const { return m_autoland.runway(); }

private:
    std::vector<PropertySet> look(const VariableMap &map, QStringList *notes);
    std::vector<PropertySet> approach(const VariableMap &map, bool standing, QStringList *notes);
    std::vector<PropertySet> startFinal();
    std::vector<PropertySet> joinTargets(const Autoland::Guidance &guidance);
    std::vector<PropertySet> end(bool stopped);
    bool stoppedOnTheGround(const VariableMap &map, bool standing);

    FgPropertyTable m_table;
    AircraftType m_aircraft;
    Runways m_runways;
    Autoland m_autoland;
    bool m_spent = false;
    QElapsedTimer m_lookedAt;
    bool m_noRunwaysNoted = false;
    bool m_readingNoted = false;
    // Since when the rollout has stood still while FlightGear ran.
    QElapsedTimer m_standingSince;
    bool m_fullFlaps = false;
    bool m_sentFinal = false;
    double m_sentHeading = -1;
    double m_sentVerticalSpeed = 0;
};

} // namespace fg
