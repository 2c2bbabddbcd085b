// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A route end's place as its panel on the main screen shows it, for those who
// act at the place without reaching into the panel: the place's id, the area and
// place chosen in its lists, the runway chosen there, the position fields and
// the runway elevation, all as shown.

#include <QString>

#include <array>

struct RoutePlaceTexts
{
    int locid = 0; // the place's id in the store
    // The area and place chosen in the panel's lists, and whether the panel takes
    // its position from them (rather than from manual entry).
    QString area;
    QString name;
    bool fromStore = false;
    QString runway; // the chosen runway's designator; empty when none is chosen
    // False while the panel has no position yet (cleared, waiting for a choice).
    bool positioned = false;
    // Letter, degrees, minutes and hundredths of a minute: "N", "51", "28", "39".
    std::array<QString, 4> latitude;
    std::array<QString, 4> longitude;
    QString elevation; // the runway elevation field, its number first
};
