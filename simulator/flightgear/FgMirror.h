// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bridge's copy of the variable map: FlightGear's values of one packet
// turned into the map's words, the words the bridge works out itself, and how
// long ago the last packet came.

#include "FgPropertyTable.h"
#include "VariableMap.h"

#include <QElapsedTimer>

#include <array>

#include <optional>
#include <vector>

namespace fg {

class FgMirror
{
public:
    // For this long after an aircraft first reports (or changes) the new-plane word is 0.
    static constexpr qint64 NewPlaneMs = 3000;

    explicit FgMirror(const FgPropertyTable &table);

    VariableMap &map() { return m_map; }
    const VariableMap &map() const { return m_map; }

    // The aircraft FlightGear flies changed: the derived words follow its profile.
    void setTable(const FgPropertyTable &table);
    const FgPropertyTable &table() const { return m_table; }

    // One packet's values, in the order of the table's fed rows (already checked).
    // False, with nothing taken, while FlightGear is not ready (its scenery or flight
    // model still loading): its positions are placeholders then.
    bool apply(const std::vector<double> &values);

    // The last heading indicator reading, whether the engine runs and the speed
    // over the ground in knots; nothing before the first packet.
    std::optional<double> indicatedHeading() const { return m_indicatedHeading; }
    std::optional<bool> engineRunning() const { return m_engineRunning; }
    std::optional<double> groundSpeed() const { return m_groundSpeed; }
    // Whether a cold engine takes its fuel from the primer still (the c172p's, while
    // the starter turns and for 5 s after); false for an aircraft without.
    bool primerInUse() const { return m_primerInUse; }
    // Under this speed over the ground an aircraft on the ground stands.
    static constexpr double StandingKnots = 1;
    bool standingStill() const;

    // A client's write to a word FlightGear also reports stays in the map until a
    // packet reports the same (FlightGear has taken it) or HoldMs have passed, so a
    // client reading back what it wrote does not see FlightGear's older value.
    // Only control words are held; false for a row that is not one.
    static constexpr qint64 HoldMs = 1500;
    bool hold(const PropertyRow &row);

    bool hasPacket() const { return m_lastPacket.isValid(); }
    // Milliseconds since the last packet; -1 before the first.
    qint64 ageMs() const { return m_lastPacket.isValid() ? m_lastPacket.elapsed() : -1; }
    quint64 packets() const { return m_packets; }

private:
    void putFed(const PropertyRow &row, double value);
    void keepHolds();
    bool sameControl(const PropertyRow &row, const unsigned char *held) const;

    struct Hold
    {
        PropertyRow row;
        std::array<unsigned char, 8> written{}; // the word as the client left it
        QElapsedTimer since;
    };
    std::vector<Hold> m_holds;
    void putDerived();
    void readStandingStill();

    FgPropertyTable m_table;
    std::vector<PropertyRow> m_fed;
    VariableMap m_map;
    QElapsedTimer m_lastPacket;
    QElapsedTimer m_aircraftSince;
    double m_indicatedKnots = 0;
    std::optional<double> m_indicatedHeading;
    std::optional<bool> m_engineRunning;
    std::optional<double> m_groundSpeed;
    bool m_primerInUse = false;
    quint64 m_packets = 0;
};

} // namespace fg
