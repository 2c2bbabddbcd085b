// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl: throttles, brakes, gear, control surfaces, flaps and stopping
// the aircraft.
#include "SimbridgeControl.h"

#include "LinkConversions.h"
#include "moddllcomms.h"
#include "SimulatorOffsets.h"

using namespace moddllcomms;

namespace {

constexpr int ThrottleFullScale = 16383;
constexpr int BrakeFullScale = 15000;
// Read as a signed 32-bit word this is negative, which is what FS98ParkingBrake tests for; a
// replacement value must keep the top bit set.
constexpr qint32 ParkingBrakeSet = -1768503096; // 0x9696C8C8
// FS98GearPosition matches this exactly, and the first four bytes that setFS98GearPosition writes
// for gear down must decode to it.
constexpr qint16 GearDownWord = 16383;
constexpr double SurfaceScale = 100.0;
constexpr int StopPasses = 20;
// Lowest speed word that is refused. The largest accepted one, 32767, gives a push of -655340, and
// three times that still fits a signed 32-bit word.
constexpr qint64 StopSpeedLimit = 32768;

} // namespace

// Maps an engine number to its throttle offset, or raises InvalidArgument and returns nothing. It
// does not clear the previous error itself, so callers run beginAccess first.
std::optional<qint32> SimbridgeControl::throttleOffset(const QVariant &engine)
{
    constexpr std::array<qint32, 4> perEngine = {offsets::Throttle1, offsets::Throttle2,
                                                 offsets::Throttle3, offsets::Throttle4};
    bool isNumber = false;
    // Comparing as a double accepts whatever QVariant converts to exactly 1, 2, 3 or 4, such as
    // the text "2"; 2.5 matches no engine and is refused rather than rounded.
    const double number = engine.toDouble(&isNumber);
    for (int i = 0; isNumber && i < 4; ++i) {
        if (number == i + 1)
            return perEngine[size_t(i)];
    }
    raiseError(simbridge::InvalidArgument,
               QStringLiteral("Invalid engine number %1 (1 to 4)").arg(engine.toString()));
    return std::nullopt;
}

qint16 SimbridgeControl::readLever(qint32 offset, qint16 stored, int fullScale)
{
    return readThrough(stored, [offset, fullScale] {
        return linkconv::leverToPercent(qint32(readWord(offset, 2)), fullScale);
    });
}

// While connected the stored copy keeps the raw lever word that was written.
void SimbridgeControl::writeLever(const char *name, qint32 offset, qint16 &stored, qint16 value,
                                  int fullScale)
{
    storeAndWrite(name, stored, value, value >= 0 && value <= 100,
                  [&stored, offset, value, fullScale] {
                      // Replaces the percentage that storeAndWrite has just stored. The lambda
                      // runs before storeAndWrite returns, so holding stored by reference is
                      // sound.
                      stored = linkconv::percentToLever(value, fullScale);
                      writeWord(offset, 2, stored);
                  });
}

qint16 SimbridgeControl::FS98Throttle(const QVariant &Enginenum)
{
    // Has to come before throttleOffset: clearing afterwards would wipe out the error that a bad
    // engine number raises.
    beginAccess();
    const auto offset = throttleOffset(Enginenum);
    return offset ? readLever(*offset, m_stored.throttle, ThrottleFullScale) : qint16(0);
}

void SimbridgeControl::setFS98Throttle(const QVariant &Enginenum, qint16 value)
{
    beginAccess();
    // All four engines pass the same stored copy, so setting one engine replaces the value last
    // stored for another.
    if (const auto offset = throttleOffset(Enginenum))
        writeLever("FS98Throttle", *offset, m_stored.throttle, value, ThrottleFullScale);
}

qint16 SimbridgeControl::throttleStoredCopy()
{
    beginAccess();
    return m_stored.throttle;
}

void SimbridgeControl::setThrottleStoredCopy(qint16 value)
{
    // The empty write keeps this setter away from the simulator even while connected; the value is
    // stored as a percentage and the change is still notified.
    storeAndWrite("FS98Throttle", m_stored.throttle, value, value >= 0 && value <= 100, [] {});
}

qint16 SimbridgeControl::FS98LeftBrake()
{
    return readLever(offsets::LeftBrake, m_stored.leftBrake, BrakeFullScale);
}

void SimbridgeControl::setFS98LeftBrake(qint16 value)
{
    writeLever("FS98LeftBrake", offsets::LeftBrake, m_stored.leftBrake, value, BrakeFullScale);
}

qint16 SimbridgeControl::FS98RightBrake()
{
    return readLever(offsets::RightBrake, m_stored.rightBrake, BrakeFullScale);
}

void SimbridgeControl::setFS98RightBrake(qint16 value)
{
    writeLever("FS98RightBrake", offsets::RightBrake, m_stored.rightBrake, value, BrakeFullScale);
}

bool SimbridgeControl::FS98ParkingBrake()
{
    // Only the sign is tested: ParkingBrakeSet is negative and reads as true, while the 0 written
    // for a released brake reads as false.
    return readThrough(m_stored.parkingBrake,
                       [] { return readWord(offsets::ParkingBrake, 4) < 0; });
}

void SimbridgeControl::setFS98ParkingBrake(bool value)
{
    storeAndWrite("FS98ParkingBrake", m_stored.parkingBrake, value, true,
                  [value] { writeWord(offsets::ParkingBrake, 4, value ? ParkingBrakeSet : 0); });
}

qint16 SimbridgeControl::FS98GearPosition()
{
    // Any word other than the exact gear-down value reads as 0, so 16382 counts as not down.
    return readThrough(m_stored.gearPosition,
                       [] { return qint16(readWord(offsets::Gear, 4) == GearDownWord ? 1 : 0); });
}

void SimbridgeControl::setFS98GearPosition(qint16 value)
{
    storeAndWrite("FS98GearPosition", m_stored.gearPosition, value, value == 0 || value == 1,
                  [value] {
                      // Little-endian bytes: a 32-bit 16383 (ff 3f 00 00) followed by a 16-bit
                      // 16383 (ff 3f). Gear up clears the same six bytes.
                      static const QByteArray down = QByteArray::fromHex("ff3f0000ff3f");
                      writeBytes(offsets::Gear, value == 1 ? down : QByteArray(6, '\0'));
                  });
}

qint16 SimbridgeControl::readControlSurface(qint32 offset, qint16 stored)
{
    return readThrough(stored, [offset] {
        // SurfaceScale is a double, so the fraction survives until the rounding: 1234 gives 12.34
        // and reads as 12, while 250 gives 2.5 and goes to the even 2.
        return qint16(linkconv::roundHalfEven(readWord(offset, 2) / SurfaceScale));
    });
}

// While connected the stored copy keeps the raw word that was written.
void SimbridgeControl::writeControlSurface(const char *name, qint32 offset, qint16 &stored,
                                           qint16 value, qint16 limit)
{
    storeAndWrite(name, stored, value, value >= -limit && value <= limit, [&stored, offset, value] {
        // The callers' limits keep the product inside 16 bits: 164 becomes 16400 and -164 becomes
        // -16400.
        stored = qint16(value * 100);
        writeWord(offset, 2, stored);
    });
}

qint16 SimbridgeControl::FS98AileronPosition()
{
    return readControlSurface(offsets::Aileron, m_stored.aileronPosition);
}

void SimbridgeControl::setFS98AileronPosition(qint16 value)
{
    writeControlSurface("FS98AileronPosition", offsets::Aileron, m_stored.aileronPosition, value,
                        164);
}

qint16 SimbridgeControl::FS98ElevatorPosition()
{
    return readControlSurface(offsets::Elevator, m_stored.elevatorPosition);
}

void SimbridgeControl::setFS98ElevatorPosition(qint16 value)
{
    writeControlSurface("FS98ElevatorPosition", offsets::Elevator, m_stored.elevatorPosition, value,
                        164);
}

qint16 SimbridgeControl::FS98RudderPosition()
{
    return readControlSurface(offsets::Rudder, m_stored.rudderPosition);
}

void SimbridgeControl::setFS98RudderPosition(qint16 value)
{
    writeControlSurface("FS98RudderPosition", offsets::Rudder, m_stored.rudderPosition, value, 164);
}

qint16 SimbridgeControl::FS98PlaneTrim()
{
    return readControlSurface(offsets::Trim, m_stored.planeTrim);
}

void SimbridgeControl::setFS98PlaneTrim(qint16 value)
{
    writeControlSurface("FS98PlaneTrim", offsets::Trim, m_stored.planeTrim, value, 163);
}

qint16 SimbridgeControl::FS98FlapsPosition()
{
    return readThrough(m_stored.flapsPosition, [] { return qint16(readWord(offsets::Flaps, 2)); });
}

void SimbridgeControl::setFS98FlapsPosition(qint16 value)
{
    // Flaps travel as the raw word in both directions, with no percentage or scale; both ends of
    // the range fit a qint16.
    storeAndWrite("FS98FlapsPosition", m_stored.flapsPosition, value, value >= 0 && value <= 16384,
                  [value] { writeWord(offsets::Flaps, 2, value); });
}

void SimbridgeControl::FS98StopPlane()
{
    beginAccess();
    if (!connected())
        return;
    try {
        // The selection is read once and holds for all the passes, whereas each pass reads the
        // speed again.
        const auto selection = qint32(readWord(offsets::EngineSelection, 4));
        for (int pass = 0; pass < StopPasses; ++pass)
            stopPlanePass(selection);
    } catch (const simbridge::LinkFault &fault) {
        // A fault in any pass abandons the remaining ones; words written by earlier passes stay
        // written.
        raiseFault(fault);
    }
}

// Pushes the selected engines' speed words against the aircraft's motion; a
// selection of several engines shares the push between them.
void SimbridgeControl::stopPlanePass(qint32 selection)
{
    // Read unsigned so that a word with its top bit set arrives as 32768 or more and is caught by
    // the limit below, instead of passing as a negative speed and turning the push around.
    const qint64 speed = readWord(offsets::StopSpeed, 2, Sign::Unsigned);
    if (speed >= StopSpeedLimit)
        simbridge::throwOverflow();
    // The push is opposite in sign to the speed and shrinks with it: 100 gives -2000, and 0 gives
    // 0.
    const auto push = qint32(-20 * speed);
    using namespace offsets;
    std::vector<std::pair<qint32, qint32>> words;
    // The selection is a bit mask: 1, 2, 4 and 8 stand for engines 1 to 4, so 5 is engines 1 and
    // 3. Each listed engine gets the push times the number of engines selected: at speed 100,
    // selection 3 writes -4000 to both words and selection 7 writes -6000 to all three.
    switch (selection) {
    case 1:
        words = {{Engine1Speed, push}};
        break;
    case 2:
        words = {{Engine2Speed, push}};
        break;
    case 4:
        words = {{Engine3Speed, push}};
        break;
    case 8:
        words = {{Engine4Speed, push}};
        break;
    case 3:
        words = {{Engine1Speed, 2 * push}, {Engine2Speed, 2 * push}};
        break;
    case 5:
        words = {{Engine1Speed, 2 * push}, {Engine3Speed, 2 * push}};
        break;
    case 6:
        words = {{Engine2Speed, 2 * push}, {Engine3Speed, 2 * push}};
        break;
    case 7:
        words = {{Engine1Speed, 3 * push}, {Engine2Speed, 3 * push}, {Engine3Speed, 3 * push}};
        break;
    default:
        // Any other selection, 0 included, ends the pass with nothing written, though the speed
        // check above has already run and may have thrown.
        return;
    }
    writeDwordsTogether(words);
}
