// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the link control's variables sit in the simulator's variable map.

#include <QtGlobal>

namespace offsets {

// Gives the byte offsets that the property code passes to its word and byte transfers. The widths
// are not recorded here: the caller supplies them, and they must suit the gap to the next
// variable. The clock, for example, takes three bytes from 0x238.
constexpr qint32 Clock = 0x238;
constexpr qint32 Pause = 0x264;
constexpr qint32 InstrumentLights = 0x280;
constexpr qint32 Strobe = 0x281;
constexpr qint32 MagneticVariation = 0x2A0;
constexpr qint32 IndicatedAirspeed = 0x2BC;
constexpr qint32 VerticalSpeed = 0x2C8;
constexpr qint32 OnTheGround = 0x366;
constexpr qint32 NewPlane = 0x368;
constexpr qint32 Overspeed = 0x36D;
// Pitch, bank and heading lie back to back, four bytes apart, and are transferred as four-byte
// words.
constexpr qint32 PlanePitch = 0x578;
constexpr qint32 PlaneBank = 0x57C;
constexpr qint32 PlaneHeading = 0x580;
constexpr qint32 Slew = 0x5DC;
constexpr qint32 APMaster = 0x7BC;
constexpr qint32 APHeadingHold = 0x7C8;
constexpr qint32 APHeading = 0x7CC;
constexpr qint32 APAltitudeHold = 0x7D0;
constexpr qint32 APAltitude = 0x7D4;
constexpr qint32 APVerticalSpeed = 0x7F2;
constexpr qint32 IgnoreCrashes = 0x830;
constexpr qint32 Crashed = 0x840;
constexpr qint32 Landme = 0x84C;
constexpr qint32 EngineSelection = 0x888;
// The four throttles are 0x98 bytes apart, as are the four engine speeds below.
constexpr qint32 Throttle1 = 0x88C;
constexpr qint32 Throttle2 = 0x924;
constexpr qint32 Throttle3 = 0x9BC;
constexpr qint32 Throttle4 = 0xA54;
// The same address as Engine1Speed, so a set of FS98PlaneSpeed writes the first engine's speed
// word.
constexpr qint32 PlaneSpeed = 0x8A8;
constexpr qint32 Engine1Speed = 0x8A8;
constexpr qint32 Engine2Speed = 0x940;
constexpr qint32 Engine3Speed = 0x9D8;
constexpr qint32 Engine4Speed = 0xA70;
constexpr qint32 AircraftWord = 0xB0C;
constexpr qint32 GroundAltitude = 0xB4C;
constexpr qint32 Elevator = 0xBB2;
constexpr qint32 Aileron = 0xBB6;
constexpr qint32 Rudder = 0xBBA;
constexpr qint32 Trim = 0xBC0;
constexpr qint32 LeftBrake = 0xBC4;
constexpr qint32 RightBrake = 0xBC6;
constexpr qint32 ParkingBrake = 0xBC8;
constexpr qint32 Flaps = 0xBDC;
constexpr qint32 Gear = 0xBE8;
constexpr qint32 StopSpeed = 0x11C6;

} // namespace offsets
