// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each variable sits in the simulator's 64 KiB variable map, and the
// fixed-point forms the words are held in (all little-endian).

#include <QtGlobal>

namespace MapLayout {

inline constexpr double MetresPerFoot = 0.3048;

// Offsets, with width and form. "Taken in" words are read by the flight model
// from the map; "kept" words are written by the model at every step and read
// back from the map after a client wrote them.
enum Offset : quint32
{
    Clock = 0x238,             // 3 bytes: hour, minute, second (kept; clients may set)
    Pause = 0x264,             // 32-bit, 1 paused, 0 running (taken in)
    InstrumentLights = 0x280,  // 1 byte, 1 on (held as written; the flight model has no lights)
    Strobe = 0x281,            // 1 byte, 1 on (held as written; the flight model has no lights)
    MagneticVariation = 0x2A0, // 32-bit, degrees x 65536 / 360 in 0..65535, east positive (kept)
    IndicatedAirspeed = 0x2BC, // 32-bit signed, knots x 128 (kept)
    VerticalSpeed = 0x2C8,     // 32-bit signed, knots x 128, climb positive (kept)
    OnGround = 0x366,          // 16-bit, 1 on the ground (kept)
    NewPlane = 0x368,      // 16-bit, 0 for a few seconds after an aircraft is loaded, else 1 (kept)
    Overspeed = 0x36D,     // 1 byte, 1 above the aircraft's never-exceed speed (kept)
    PlaneLatitude = 0x560, // 64-bit signed, degrees = N x 90 / (10001750 x 2^32) (kept)
    PlaneLongitude = 0x568,       // 64-bit signed, degrees = N x 90 / 2^62, a full turn 2^64 (kept)
    PlaneAltitude = 0x570,        // 64-bit signed, metres x 2^32 (kept)
    PlanePitch = 0x578,           // 32-bit signed, degrees x 10^7, nose up positive (kept)
    PlaneBank = 0x57C,            // 32-bit signed, degrees x 10^7, right wing down positive (kept)
    PlaneHeading = 0x580,         // 32-bit signed, true heading: see encodeHeading (kept)
    Slew = 0x5DC,                 // 1 byte, non-zero slewing (taken in)
    AutopilotMaster = 0x7BC,      // 32-bit, 1 on (taken in)
    AutopilotHeadingHold = 0x7C8, // 1 byte, 1 on (taken in)
    AutopilotHeading = 0x7CC,     // 32-bit, magnetic degrees x 182 (taken in)
    AutopilotAltitudeHold = 0x7D0,  // 1 byte, 1 on (taken in)
    AutopilotAltitude = 0x7D4,      // 32-bit, feet x 19975.41 (metres x 65536) (taken in)
    AutopilotVerticalSpeed = 0x7F2, // 32-bit signed, feet per minute (taken in)
    IgnoreCrashes =
        0x830,       // 1 byte: 0 crashes are ignored, non-zero crashes are detected (taken in)
    Crashed = 0x840, // 16-bit, 1 crashed (kept)
    LandingSwitch = 0x84C, // 1 byte, non-zero starts the automatic landing (taken in)
    EngineSelection =
        0x888,         // 32-bit, bit 1 engine 1 ... bit 8 engine 4 (taken in; set on aircraft load)
    Throttle1 = 0x88C, // 16-bit signed, 0..16383 full; engine n at Throttle1 + (n-1) x EngineStride
    EngineImpulse1 =
        0x8A8, // 32-bit signed; a negative write takes |v| / 20 speed-word units off the speed
    SpeedWord = 0x11C6,     // 16-bit unsigned, true airspeed in knots x 32 (kept)
    AircraftWord = 0xB0C,   // 32-bit, the loaded aircraft's number (kept)
    GroundAltitude = 0xB4C, // 16-bit signed, ground elevation under the aircraft in metres (kept)
    Elevator = 0xBB2,       // 16-bit signed, -16383..16383, positive nose up (taken in)
    Aileron = 0xBB6,        // 16-bit signed, -16383..16383, positive right (taken in)
    Rudder = 0xBBA,         // 16-bit signed (held as written; the flight model turns by bank)
    ElevatorTrim = 0xBC0,   // 16-bit signed, -16383..16383, positive nose up; adds to the
                            // elevator (taken in)
    LeftBrake = 0xBC4,      // 16-bit signed, 0..15000 full (taken in)
    RightBrake = 0xBC6,     // 16-bit signed, 0..15000 full (taken in)
    ParkingBrake =
        0xBC8, // 32-bit, negative set (0x9696C8C8 written for set), else released (taken in)
    FlapsLever = 0xBDC,    // 16-bit, 0 up .. 16384 full (taken in)
    FlapsPosition = 0xBE0, // 16-bit, where the flaps are, 0..16384, following the lever (kept)
    GearLever = 0xBE8,     // 3 x 16-bit: 16383, 0, 16383 down; all 0 up (taken in; fixed gear
                           // kept down)
    GearPosition = 0xBF0,  // 16-bit, 0 up .. 16383 down, following the lever (kept)
    TowerLatitude =
        0xD52, // 48-bit signed (32 low at 0xD52, 16 high at 0xD56), degrees x 7283052089 (taken in)
    TowerLongitude =
        0xD5A, // 48-bit unsigned turn fraction (32 low at 0xD5A, 16 high at 0xD5E) (taken in)
    TowerAltitude = 0xD62, // 32-bit, feet x 19975 (taken in)
};

inline constexpr quint32 MapSize = 65536;
inline constexpr quint32 EngineStride = 0x98;
inline constexpr int MaxEngines = 4;
inline constexpr quint32 throttleOffset(int engine)
{
    return Throttle1 + (engine - 1) * EngineStride;
}
inline constexpr quint32 engineImpulseOffset(int engine)
{
    return EngineImpulse1 + (engine - 1) * EngineStride;
}

// Full scales of the control words.
inline constexpr int ThrottleFull = 16383;
inline constexpr int BrakeFull = 15000;
inline constexpr int FlapsFull = 16384;
inline constexpr int GearDown = 16383;
inline constexpr qint32 ParkingBrakeSet = qint32(0x9696C8C8u);
inline constexpr double SpeedWordPerKnot = 32.0;
inline constexpr double ImpulsePerSpeedUnit = 20.0;

// --- Encodings between the words and plain units ---------------------------

qint64 latitudeToRaw(double degrees);
double latitudeFromRaw(qint64 raw);
qint64 longitudeToRaw(double degrees); // any angle; wraps round the full turn
double longitudeFromRaw(qint64 raw);   // -180 .. just under 180
qint64 altitudeToRaw(double feet);
double altitudeFromRaw(qint64 raw);

// The heading word counts 182 x 65536 units per degree and holds the true
// heading less one degree, negative past half a turn.
qint32 encodeHeading(double trueDegrees);
double decodeHeading(qint32 raw); // 1 .. 361

double autopilotHeadingFromRaw(qint32 raw); // magnetic degrees
qint32 autopilotHeadingToRaw(double degrees);
double autopilotAltitudeFromRaw(qint32 raw); // feet
qint32 autopilotAltitudeToRaw(double feet);

qint32 magneticVariationToRaw(double degreesEast);
double magneticVariationFromRaw(qint32 raw); // -180 .. 180

qint32 speedToRaw(double knots); // airspeed and vertical speed words
double speedFromRaw(qint32 raw);
double feetPerMinuteFromKnots(double knots);
double knotsFromFeetPerMinute(double feetPerMinute);

double towerLatitudeFromRaw(qint64 raw48);   // the signed 48-bit value
double towerLongitudeFromRaw(quint64 raw48); // the unsigned 48-bit value, 0 .. 360
double towerAltitudeFromRaw(qint32 raw);     // feet

} // namespace MapLayout
