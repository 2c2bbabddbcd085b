// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapSync.h"

#include "FlightModel.h"
#include "GeoMath.h"

#include <algorithm>
#include <cmath>

namespace MapSync {

using namespace MapLayout;

namespace {

// Carries values between the variable map's raw words and the flight model's controls and state.
// Control words are read into a FlightControls and written back where they differ, while publish
// writes the kept words from the model's state. A client's write to a kept word has to pass
// through takeIn before the next publish, which otherwise overwrites it with the model's own
// value. Loading an aircraft sets the engine, throttle and gear words that follow from its type.
constexpr double AttitudeRawPerDegree = 1e7;

double fraction(double raw, double full)
{
    // Words outside the scale are pinned to its ends, so a negative throttle word reads as 0.
    return std::clamp(raw / full, 0.0, 1.0);
}

double signedFraction(double raw, double full)
{
    return std::clamp(raw / full, -1.0, 1.0);
}

template <typename T> T clampedRound(double value)
{
    // Clamping comes before the cast because a value beyond T's range would not survive the
    // conversion; it ends at T's nearest limit instead.
    return static_cast<T>(std::llround(
        std::clamp<double>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())));
}

bool overlaps(quint32 offset, quint32 length, quint32 word, quint32 width)
{
    // Both ranges are half open, so touching ends do not count. Four bytes written at 0x564
    // overlap the 8-byte word at 0x560, but a write starting at 0x568 does not.
    return offset < word + width && word < offset + length;
}

void setGearLever(VariableMap &map, bool down)
{
    // All three words are set together, though readControls looks at the first one only.
    map.setS16(GearLever, down ? GearDown : 0);
    map.setS16(GearLever + 2, 0);
    map.setS16(GearLever + 4, down ? GearDown : 0);
}

} // namespace

FlightControls readControls(const VariableMap &map)
{
    FlightControls controls;
    for (int e = 1; e <= MaxEngines; ++e)
        controls.throttle[size_t(e - 1)] = fraction(map.s16(throttleOffset(e)), ThrottleFull);
    controls.leftBrake = fraction(map.s16(LeftBrake), BrakeFull);
    controls.rightBrake = fraction(map.s16(RightBrake), BrakeFull);
    // The sign alone decides; ParkingBrakeSet has its top bit set and so reads as negative.
    controls.parkingBrake = map.s32(ParkingBrake) < 0;
    controls.flapsLever = fraction(map.u16(FlapsLever), FlapsFull);
    // Half scale is the threshold: 8191 and above counts as down.
    controls.gearDown = map.u16(GearLever) >= GearDown / 2;
    controls.elevator = signedFraction(map.s16(Elevator), ThrottleFull);
    controls.elevatorTrim = signedFraction(map.s16(ElevatorTrim), ThrottleFull);
    controls.aileron = signedFraction(map.s16(Aileron), ThrottleFull);
    controls.autopilotMaster = map.s32(AutopilotMaster) != 0;
    controls.headingHold = map.u8(AutopilotHeadingHold) != 0;
    controls.autopilotHeading = autopilotHeadingFromRaw(map.s32(AutopilotHeading));
    controls.altitudeHold = map.u8(AutopilotAltitudeHold) != 0;
    controls.autopilotAltitudeFeet = autopilotAltitudeFromRaw(map.s32(AutopilotAltitude));
    controls.autopilotVerticalSpeed = map.s32(AutopilotVerticalSpeed);
    controls.paused = map.s32(Pause) != 0;
    controls.slewing = map.u8(Slew) != 0;
    controls.crashDetection = map.u8(IgnoreCrashes) != 0;
    controls.landingSwitch = map.u8(LandingSwitch) != 0;
    return controls;
}

void writeControlChanges(VariableMap &map, const FlightControls &before,
                         const FlightControls &after)
{
    // Only differing values are written, so an untouched word keeps its exact bits, even one that
    // readControls clamped: a throttle word of -4096 reads as 0 and stays -4096 until the throttle
    // changes. Elevator, trim, aileron, autopilot and switch values are not compared, and changes
    // to them do not reach the map.
    for (int e = 1; e <= MaxEngines; ++e) {
        const size_t i = size_t(e - 1);
        if (after.throttle[i] != before.throttle[i])
            map.setS16(throttleOffset(e), clampedRound<qint16>(after.throttle[i] * ThrottleFull));
    }
    if (after.leftBrake != before.leftBrake)
        map.setS16(LeftBrake, clampedRound<qint16>(after.leftBrake * BrakeFull));
    if (after.rightBrake != before.rightBrake)
        map.setS16(RightBrake, clampedRound<qint16>(after.rightBrake * BrakeFull));
    if (after.parkingBrake != before.parkingBrake)
        map.setS32(ParkingBrake, after.parkingBrake ? ParkingBrakeSet : 0);
    if (after.flapsLever != before.flapsLever)
        map.setU16(FlapsLever, clampedRound<quint16>(after.flapsLever * FlapsFull));
    if (after.gearDown != before.gearDown)
        setGearLever(map, after.gearDown);
}

void publish(VariableMap &map, const FlightModel &model)
{
    const AircraftState &state = model.state();
    const int seconds = state.secondsOfDay();
    // Second 45296 is split into the bytes 12, 34 and 56.
    map.setU8(Clock, quint8(seconds / 3600));
    map.setU8(Clock + 1, quint8(seconds / 60 % 60));
    map.setU8(Clock + 2, quint8(seconds % 60));
    map.setS32(MagneticVariation, magneticVariationToRaw(model.magneticVariation()));
    map.setS32(IndicatedAirspeed, speedToRaw(state.airspeedKnots));
    // The word counts knots, while the state holds feet per minute, hence the extra conversion.
    map.setS32(VerticalSpeed, speedToRaw(knotsFromFeetPerMinute(state.verticalSpeed)));
    map.setU16(OnGround, state.onGround ? 1 : 0);
    map.setU16(NewPlane, state.newPlaneSeconds > 0 ? 0 : 1);
    map.setU8(Overspeed, model.overspeed() ? 1 : 0);
    // The state holds position as raw words, so it is copied without a round trip through degrees
    // or feet that could alter low bits.
    map.setS64(PlaneLatitude, state.latitudeRaw);
    map.setS64(PlaneLongitude, state.longitudeRaw);
    map.setS64(PlaneAltitude, state.altitudeRaw);
    map.setS32(PlanePitch, clampedRound<qint32>(state.pitchDegrees * AttitudeRawPerDegree));
    map.setS32(PlaneBank, clampedRound<qint32>(state.bankDegrees * AttitudeRawPerDegree));
    map.setS32(PlaneHeading, encodeHeading(state.trueHeading));
    map.setU16(Crashed, state.crashed ? 1 : 0);
    map.setU16(SpeedWord, clampedRound<quint16>(state.airspeedKnots * SpeedWordPerKnot));
    map.setS32(AircraftWord, model.aircraft().aircraftWord);
    map.setS16(GroundAltitude, clampedRound<qint16>(model.surface().elevationFeet * MetresPerFoot));
    map.setU16(FlapsPosition, clampedRound<quint16>(state.flapsPosition * FlapsFull));
    map.setU16(GearPosition, clampedRound<quint16>(state.gearPosition * GearDown));
}

namespace {

bool takeInPosition(const VariableMap &map, quint32 offset, quint32 length, AircraftState &state)
{
    bool moved = false;
    // Any overlap rereads the whole 8-byte word, so a client may write just one half; the other
    // half is whatever the map already holds. The result tells takeIn whether the model must hear
    // of a move.
    if (overlaps(offset, length, PlaneLatitude, 8)) {
        state.latitudeRaw = map.s64(PlaneLatitude);
        moved = true;
    }
    if (overlaps(offset, length, PlaneLongitude, 8)) {
        state.longitudeRaw = map.s64(PlaneLongitude);
        moved = true;
    }
    if (overlaps(offset, length, PlaneAltitude, 8)) {
        state.altitudeRaw = map.s64(PlaneAltitude);
        moved = true;
    }
    return moved;
}

void takeInClock(const VariableMap &map, AircraftState &state)
{
    // All three bytes are read even if just one was written, so setting the minute keeps the hour
    // and second in the map.
    const int hour = map.u8(Clock);
    const int minute = map.u8(Clock + 1);
    const int second = map.u8(Clock + 2);
    // An impossible time is not taken; the clock's own time is put back.
    if (hour < 24 && minute < 60 && second < 60)
        state.setSecondsOfDay(hour * 3600 + minute * 60 + second);
}

} // namespace

void takeIn(const VariableMap &map, quint32 offset, quint32 length, FlightModel &model)
{
    AircraftState &state = model.state();
    // The model is told once, after latitude, longitude and altitude have all been taken, so it
    // does not see a half-updated position.
    if (takeInPosition(map, offset, length, state))
        model.positionChanged();
    // decodeHeading can return up to 361, so the result is brought back below 360: north is
    // encoded as -1 degree, decodes to 360 and becomes 0.
    if (overlaps(offset, length, PlaneHeading, 4))
        state.trueHeading = GeoMath::normalized(decodeHeading(map.s32(PlaneHeading)));
    if (overlaps(offset, length, PlaneBank, 4))
        state.bankDegrees = map.s32(PlaneBank) / AttitudeRawPerDegree;
    if (overlaps(offset, length, PlanePitch, 4))
        state.pitchDegrees = map.s32(PlanePitch) / AttitudeRawPerDegree;
    // Airspeed has no negative range in the model; a negative word counts as standing still.
    if (overlaps(offset, length, IndicatedAirspeed, 4))
        state.airspeedKnots = std::max(0.0, speedFromRaw(map.s32(IndicatedAirspeed)));
    if (overlaps(offset, length, VerticalSpeed, 4))
        state.verticalSpeed = feetPerMinuteFromKnots(speedFromRaw(map.s32(VerticalSpeed)));
    if (overlaps(offset, length, Clock, 3))
        takeInClock(map, state);
    // A client can clear a crash but not cause one: a non-zero value leaves the state alone.
    if (overlaps(offset, length, Crashed, 2) && map.u16(Crashed) == 0)
        state.crashed = false;
    for (int e = 1; e <= MaxEngines; ++e) {
        if (!overlaps(offset, length, engineImpulseOffset(e), 4))
            continue;
        const qint32 impulse = map.s32(engineImpulseOffset(e));
        // Two scales are undone: -6400 gives 6400 / 20 = 320 speed-word units, and 320 / 32 = 10
        // knots. Converting to double before negating keeps the lowest 32-bit value from
        // overflowing.
        if (impulse < 0)
            model.reduceSpeed(-double(impulse) / ImpulsePerSpeedUnit / SpeedWordPerKnot);
    }
}

void loadAircraftWords(VariableMap &map, const AircraftType &aircraft)
{
    const int engines = std::clamp(aircraft.engines, 0, MaxEngines);
    // Sets one bit per engine from the lowest up: 2 engines give 3, and 4 give 15. The clamp keeps
    // the shift and the loop below within MaxEngines.
    map.setS32(EngineSelection, (1 << engines) - 1);
    // Throttles of engines this aircraft lacks are zeroed so that a previous aircraft's settings
    // do not linger in them.
    for (int e = engines + 1; e <= MaxEngines; ++e)
        map.setS16(throttleOffset(e), 0);
    if (!aircraft.retractableGear)
        setGearLever(map, true);
}

} // namespace MapSync
