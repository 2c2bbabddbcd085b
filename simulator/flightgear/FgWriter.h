// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a link client's write into the map into FlightGear property sets: the
// written words are decoded from the map with the MapLayout forms and converted
// to the units of the table's properties. Words FlightGear has no counterpart
// for stay in the map, and the first write of each is reported with the reason.

#include "FgProperties.h"
#include "FgPropertyTable.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Scenery;
struct SceneryRunway;
class VariableMap;

namespace fg {

class FgWriter
{
public:
    explicit FgWriter(const FgPropertyTable &table);
    void setTable(const FgPropertyTable &table) { m_table = table; }
    // FlightGear's own runways, null while they are not known: a move onto a
    // runway and the takeoff roll's line follow its centre line.
    using Runways = std::function<const Scenery *()>;
    void setRunways(Runways runways) { m_runways = std::move(runways); }
    // FlightGear's latest heading indicator, which the autopilot's heading target is
    // set against, and whether the engine runs.
    void setInstruments(std::optional<double> indicatedHeading,
                        std::optional<bool> engineRunning = std::nullopt)
    {
        m_indicatedHeading = indicatedHeading;
        m_engineRunning = engineRunning;
    }
    // Whether the last move on the ground stopped an engine that ran, or one still
    // being started after an earlier move (for aircraft whose profile says so);
    // asking clears it.
    bool takeEngineRestart() { return std::exchange(m_engineRestart, false); }
    // The switches that start the engine, those that end the start once it runs, and
    // then the throttles and parking brake clients set last, which the move undid.
    // Until then a client's throttle is kept, not sent: a cold c172p takes its fuel
    // from the primer, while the starter turns and for a while after, and only with
    // the throttle just cracked as the start sets it; a takeoff's full throttle would
    // keep it from starting, or stop it again.
    static std::vector<PropertySet> engineStart();
    static std::vector<PropertySet> engineStartEnd();
    std::vector<PropertySet> controlsAfterStart();
    // FlightGear there with the engine stopped, which the run script or the pilot
    // starts: clients' throttles are kept in the same way until controlsAfterStart.
    // False, keeping nothing, for an aircraft whose profile needs no such start.
    bool holdThrottlesForAStart();

    // The sets for a write of length bytes at offset, in order. notes receives
    // what is not sent and why (once per word).
    std::vector<PropertySet> translate(const VariableMap &map, quint32 offset, quint32 length,
                                       QStringList *notes);

    // A latitude or longitude write does not move the aircraft at once: FlightGear
    // loses the heading and may flip the aircraft when its position properties
    // are written, so the move is made with its reposition command, from position
    // presets that carry the heading. Latitude and longitude written one after the
    // other make one move; the move is made by the next write of another word or
    // by placement() (the session calls it shortly after the last position write).
    // A move onto the ground on one of FlightGear's runways, heading down it, puts
    // the aircraft on that runway's centre line, heading along it.
    bool placementPending() const { return m_latitude || m_longitude; }
    std::vector<PropertySet> placement(const VariableMap &map);
    // A second move to within this distance of the last one, this soon, is not made:
    // clients write the position again and again until they read it back.
    static constexpr double SameTargetNm = 0.02;
    static constexpr qint64 SameTargetMs = 5000;
    // An altitude written this close to the ground, or this soon after a move to
    // the ground, is left to FlightGear, which puts the aircraft on its gear.
    static constexpr double GroundBandFeet = 50;
    static constexpr qint64 AfterGroundMoveMs = 10000;

    // The line Navoria's controllers in FlightGear keep (on the ground, and on a
    // landing's final): through a point along a true course.
    static std::vector<PropertySet> line(double latitude, double longitude, double course);
    // While the landing flies the aircraft, the autopilot's modes stand aside: a
    // client's mode switches are kept in the map but not sent.
    void setLandingFlies(bool flies) { m_landingFlies = flies; }

    // The sets that give the aircraft this true airspeed (0 stops it).
    static std::vector<PropertySet> airspeed(double knots);
    // FlightGear's own pause: in flight the flight model and the clock stop
    // together. On the ground the clock runs on: the aircraft stands still with
    // the flight model frozen, and the c172p's own start-up (which the bridge
    // uses after a move) runs on the clock.
    static std::vector<PropertySet> pause(bool paused, bool onGround);
    // Under Navoria's controllers in altitude mode the rate used when the client
    // asks for none: the altitude is still reached.
    static constexpr double DefaultClimbFpm = 500;

private:
    void translateRow(const VariableMap &map, const PropertyRow &row,
                      std::vector<PropertySet> &sets, QStringList *notes);
    // False when nothing is to be sent (the master off, and not switched on by us).
    bool autopilotModes(const VariableMap &map, std::vector<PropertySet> &sets);
    void kap140Modes(const VariableMap &map, bool heading, bool altitude,
                     std::vector<PropertySet> &sets);
    void groundLine(const VariableMap &map, std::vector<PropertySet> &sets);
    std::optional<SceneryRunway> runwayUnder(double latitude, double longitude,
                                             double trueHeading) const;
    static double verticalSpeedSetting(const VariableMap &map);
    double headingBug(const VariableMap &map) const;
    void keepControl(const PropertySet &sent);
    void noteOnce(const PropertyRow &row, const QString &why, QStringList *notes);

    FgPropertyTable m_table;
    Runways m_runways;
    QSet<quint32> m_noted;
    std::optional<double> m_indicatedHeading;
    std::optional<bool> m_engineRunning;
    bool m_engineRestart = false;
    bool m_holdThrottles = false;
    bool m_landingFlies = false;
    std::vector<PropertySet> m_lastControls;
    std::optional<double> m_latitude;
    std::optional<double> m_longitude;
    std::optional<double> m_heading; // true degrees, as last written
    QElapsedTimer m_headingAt;
    double m_movedLatitude = 0;
    double m_movedLongitude = 0;
    bool m_movedToGround = false;
    QElapsedTimer m_movedAt;
    // Whether the autopilot modes were switched on through this writer: only then
    // does the master going off switch them off (a pilot's own modes stay).
    bool m_engaged = false;
    // The line the takeoff roll keeps, set when the master comes on on the ground:
    // the centre line of FlightGear's runway the aircraft stands on, else the line
    // it stands on.
    bool m_haveGroundLine = false;
};

} // namespace fg
