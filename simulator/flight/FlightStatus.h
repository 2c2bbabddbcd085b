// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A snapshot of the simulated aircraft for the simulator's moving map and its
// read-out, in plain units.

#include <QString>

#include <array>

struct FlightStatus
{
    QString aircraftTitle;
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    double altitudeFeet = 0;
    double groundElevationFeet = 0;
    double trueHeading = 0;       // degrees, 0 up to 360
    double magneticVariation = 0; // degrees, east positive
    double airspeedKnots = 0;
    double verticalSpeedFeetPerMinute = 0;
    double bankDegrees = 0;
    double pitchDegrees = 0;
    bool onGround = true;

    bool autopilotMaster = false;
    bool headingHold = false;
    double autopilotHeading = 0; // magnetic degrees
    bool altitudeHold = false;
    double autopilotAltitudeFeet = 0;
    double autopilotVerticalSpeed = 0; // feet per minute

    double flapsLever = 0;             // 0 up .. 1 full
    double flapsPosition = 0;          // 0 .. 1, following the lever
    bool gearDown = true;              // the lever
    double gearPosition = 1;           // 0 up .. 1 down
    std::array<double, 4> throttles{}; // 0 .. 1 per engine
    double leftBrake = 0;              // 0 .. 1
    double rightBrake = 0;
    bool parkingBrake = false;

    bool paused = false;
    bool slewing = false;
    bool crashed = false;
    bool crashDetection = true; // false while the ignore-crashes byte is 0
    bool overspeed = false;
    bool landing = false; // the automatic landing is flying the aircraft

    int secondsOfDay = 0; // the simulator's clock

    // The control-tower viewpoint as last written by a client (degrees, north
    // and east positive, longitude -180 up to 180).
    double towerLatitude = 0;
    double towerLongitude = 0;
    double towerAltitudeFeet = 0;
};
