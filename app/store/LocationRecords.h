// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the tables Locations and Runways as the screens read them.

#include "nav/Coordinates.h"

#include <QString>
#include <QVariantList>

#include <optional>

struct locationrecord
{
    int locid = 0;
    QString area;
    QString Name;
    MinuteCoordinate latitude;  // latreagon, latdegrees, latminutes, latseconds
    MinuteCoordinate longitude; // longreagon, longdegrees, longminutes, longseconds
    std::optional<int> elevation;
    bool isairport = false;
    bool active = false;
    bool AddOn = false;
    bool hasfuel = false;
    QString controltower;
    QString airportvorndb;
};

struct runwayrecord
{
    int LocID = 0;
    QString runway;
    std::optional<int> runwaylength;
    QString runwaytype;
    std::optional<int> runwayheading;
    QString runwayils;
    MinuteCoordinate latitude;
    MinuteCoordinate longitude;
    std::optional<int> elevation;
    double Runwaylatreal = 0.0;
    double Runwaylongreal = 0.0;
    double Runwayviewlat = 0.0;
    double Runwayviewlong = 0.0;
};

// A condition appended to a lookup: text composed by the program itself, with
// every value it compares against bound as a parameter, in order.
struct SqlCondition
{
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
};

// A whole number as a label shows it: empty when the field is empty.
inline QString numberText(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}
