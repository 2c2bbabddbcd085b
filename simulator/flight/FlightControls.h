// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the flight model flies by (the control and autopilot words, decoded)
// and what it keeps (the aircraft's state, positions in the map's own units).

#include "MapLayout.h"

#include <array>

struct FlightControls
{
    std::array<double, MapLayout::MaxEngines> throttle{}; // 0 .. 1 per engine
    double leftBrake = 0;                                 // 0 .. 1
    double rightBrake = 0;
    bool parkingBrake = false;
    double flapsLever = 0; // 0 up .. 1 full
    bool gearDown = true;
    double elevator = 0;     // -1 .. 1, positive nose up
    double elevatorTrim = 0; // -1 .. 1, positive nose up; adds to the elevator
    double aileron = 0;      // -1 .. 1, positive right

    bool autopilotMaster = false;
    bool headingHold = false;
    double autopilotHeading = 0; // magnetic degrees
    bool altitudeHold = false;
    double autopilotAltitudeFeet = 0;
    double autopilotVerticalSpeed = 0; // feet per minute

    bool paused = false;
    bool slewing = false;
    bool crashDetection = true;
    bool landingSwitch = false;

    bool operator==(const FlightControls &) const = default;
};

struct AircraftState
{
    qint64 latitudeRaw = 0;  // the map's 64-bit forms, so that a written
    qint64 longitudeRaw = 0; // position reads back bit for bit
    qint64 altitudeRaw = 0;
    double trueHeading = 0; // 0 up to 360
    double airspeedKnots = 0;
    double verticalSpeed = 0; // feet per minute
    double bankDegrees = 0;
    double pitchDegrees = 0;
    bool onGround = true;
    bool crashed = false;
    double flapsPosition = 0; // 0 .. 1
    double gearPosition = 1;  // 0 up .. 1 down
    // Whole milliseconds, so that the steps add up to exact seconds.
    qint64 clockMilliseconds = 12 * 3600 * 1000;

    int secondsOfDay() const { return static_cast<int>(clockMilliseconds / 1000); }
    void setSecondsOfDay(int seconds)
    {
        clockMilliseconds = qint64(seconds % 86400 + 86400) % 86400 * 1000;
    }
    double newPlaneSeconds = 0; // how long the new-aircraft word still reads 0

    double latitude() const { return MapLayout::latitudeFromRaw(latitudeRaw); }
    double longitude() const { return MapLayout::longitudeFromRaw(longitudeRaw); }
    double altitudeFeet() const { return MapLayout::altitudeFromRaw(altitudeRaw); }
    void setAltitudeFeet(double feet) { altitudeRaw = MapLayout::altitudeToRaw(feet); }
};
