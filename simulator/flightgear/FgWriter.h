// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a link client's write into the map into FlightGear property sets: the
// written words are decoded from the map with the MapLayout forms and converted
// to the units of the table's properties. Words FlightGear has no counterpart
// for stay in the map, and the first write of each is reported with the reason.

#include "FgProperties.h"
#include "FgPropertyTable.h"

#include <QSet>
#include <QStringList>

#include <vector>

class VariableMap;

namespace fg {

class FgWriter
{
public:
    explicit FgWriter(const FgPropertyTable &table);
    void setTable(const FgPropertyTable &table) { m_table = table; }

    // The sets for a write of length bytes at offset, in order. notes receives
    // what is not sent and why (once per word).
    std::vector<PropertySet> translate(const VariableMap &map, quint32 offset, quint32 length,
                                       QStringList *notes);

    // The sets that give the aircraft this true airspeed (0 stops it).
    static std::vector<PropertySet> airspeed(double knots);
    // The static pressure in inches of mercury at a pressure altitude in feet.
    static double pressureAtFeet(double feet);

private:
    void translateRow(const VariableMap &map, const PropertyRow &row,
                      std::vector<PropertySet> &sets, QStringList *notes);
    void autopilotModes(const VariableMap &map, std::vector<PropertySet> &sets) const;
    void noteOnce(const PropertyRow &row, const QString &why, QStringList *notes);

    FgPropertyTable m_table;
    QSet<quint32> m_noted;
};

} // namespace fg
