// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The great-circle course and distance between a departure and a destination,
// the magnetic correction of the course, and the texts the screens show.

#include "Coordinates.h"

#include <QString>

struct RoutePositions
{
    MinuteCoordinate departureLatitude;
    MinuteCoordinate departureLongitude;
    MinuteCoordinate destinationLatitude;
    MinuteCoordinate destinationLongitude;
};

struct TrueCourse
{
    bool coincident = false; // both ends at the same position: no course
    double course = 0.0;     // degrees, 0 to 360
    double distance = 0.0;   // nautical miles
};

struct courseresult
{
    QString headingText;  // the magnetic heading, a whole number and " Deg"
    QString distanceText; // the distance and " NM"
};

// Where the magnetic declination is taken: the departure's whole-degree fields,
// signed north and east positive.
struct DeclinationPosition
{
    double latitude = 0.0;
    double longitude = 0.0;
};
DeclinationPosition declinationPosition(const RoutePositions &route);

// Sphere, one nautical mile per minute of arc, with the 57.3 factor both ways.
TrueCourse computeTrueCourse(const RoutePositions &route);

// Corrects a true course by a declination (east positive) into 0 to 360.
double magneticHeading(double trueCourse, double declination);

courseresult formatCourse(double heading, double distance);

// The texts shown when departure and destination coincide.
courseresult spotOnCourse();
