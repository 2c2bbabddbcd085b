// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl: switches, status words, the clock and the autopilot.
#include "SimbridgeControl.h"

#include "LinkConversions.h"
#include "moddllcomms.h"
#include "SimulatorOffsets.h"

using namespace moddllcomms;
using simbridge::NotAtDesignTime;
using simbridge::NotAtRunTime;
using simbridge::SetNotAtDesignTime;

namespace {

// Implements the on/off switches, the status words, the clock and the autopilot settings. Plain
// flags share readFlag and writeFlag, which treat a word of 1 as on; properties with another
// encoding call readThrough and storeAndWrite with their own conversion. A get and its set name
// the same offset and width, and the member of m_stored passed along is the copy for that
// property. The clock set carries out its own sequence of storing, writing and announcing, because
// its text can be well formed and still not be a possible time.
constexpr quint8 SlewOn = 0xFF;

// Unwraps a converted word inside a write function, turning an empty result into an overflow. It
// depends on throwOverflow not returning.
qint32 wordOrOverflow(std::optional<qint32> word)
{
    if (!word)
        simbridge::throwOverflow();
    return *word;
}

} // namespace

// Exactly 1 counts as on; 0, 2 or 255 all read as false. A variable that uses another value for on
// needs its own get, as the slew switch does.
bool SimbridgeControl::readFlag(qint32 offset, int width, bool stored)
{
    return readThrough(stored, [offset, width] { return readWord(offset, width) == 1; });
}

// The stored copy is taken by reference so that storeAndWrite can update the member itself. A bool
// has no range to test, hence the constant true.
void SimbridgeControl::writeFlag(const char *name, qint32 offset, int width, bool &stored,
                                 bool value)
{
    storeAndWrite(name, stored, value, true,
                  [offset, width, value] { writeWord(offset, width, value ? 1 : 0); });
}

bool SimbridgeControl::FS98Pause()
{
    return readFlag(offsets::Pause, 4, m_stored.pause);
}

void SimbridgeControl::setFS98Pause(bool value)
{
    writeFlag("FS98Pause", offsets::Pause, 4, m_stored.pause, value);
}

bool SimbridgeControl::FS98InstuLightson()
{
    return readFlag(offsets::InstrumentLights, 1, m_stored.instuLightson);
}

void SimbridgeControl::setFS98InstuLightson(bool value)
{
    // The width matters: the strobe sits in the very next byte, 0x281, so a write of two bytes
    // here would overwrite it.
    writeFlag("FS98InstuLightson", offsets::InstrumentLights, 1, m_stored.instuLightson, value);
}

bool SimbridgeControl::FS98Strobeon()
{
    return readFlag(offsets::Strobe, 1, m_stored.strobeon);
}

void SimbridgeControl::setFS98Strobeon(bool value)
{
    writeFlag("FS98Strobeon", offsets::Strobe, 1, m_stored.strobeon, value);
}

bool SimbridgeControl::FS98Landme()
{
    return readFlag(offsets::Landme, 1, m_stored.landme);
}

void SimbridgeControl::setFS98Landme(bool value)
{
    writeFlag("FS98Landme", offsets::Landme, 1, m_stored.landme, value);
}

bool SimbridgeControl::FS98Slew()
{
    // Tests for non-zero because the set writes 0xFF, which is not 1 whether the byte is read as
    // 255 or as -1, so readFlag would report slew as off.
    return readThrough(m_stored.slew, [] { return readWord(offsets::Slew, 1) != 0; });
}

void SimbridgeControl::setFS98Slew(bool value)
{
    storeAndWrite("FS98Slew", m_stored.slew, value, true,
                  [value] { writeWord(offsets::Slew, 1, value ? SlewOn : 0); });
}

qint32 SimbridgeControl::FS98IgnoreCrashes()
{
    // Read as unsigned so that byte values from 0x80 up come back as 128 to 255 and not as
    // negative numbers.
    return readThrough(m_stored.ignoreCrashes,
                       [] { return qint32(readWord(offsets::IgnoreCrashes, 1, Sign::Unsigned)); });
}

void SimbridgeControl::setFS98IgnoreCrashes(qint32 value)
{
    // Only the low byte is sent, as the variable is written one byte wide: 300 goes out as 44 and
    // -1 as 255. The value handed over for the stored copy is not masked.
    storeAndWrite("FS98IgnoreCrashes", m_stored.ignoreCrashes, value, true,
                  [value] { writeWord(offsets::IgnoreCrashes, 1, value & 0xFF); });
}

bool SimbridgeControl::FS98OnTheGround()
{
    return readFlag(offsets::OnTheGround, 2, m_stored.onTheGround);
}

void SimbridgeControl::setFS98OnTheGround(bool)
{
    refused("FS98OnTheGround", Access::Set, NotAtDesignTime, NotAtRunTime);
}

bool SimbridgeControl::FS98NewPlane()
{
    // The sense is reversed here: a word of 0 means true, and anything else false.
    return readThrough(m_stored.newPlane, [] { return readWord(offsets::NewPlane, 2) == 0; });
}

void SimbridgeControl::setFS98NewPlane(bool)
{
    refused("FS98NewPlane", Access::Set, SetNotAtDesignTime, NotAtRunTime);
}

bool SimbridgeControl::FS98Crashed()
{
    return readFlag(offsets::Crashed, 2, m_stored.crashed);
}

void SimbridgeControl::setFS98Crashed(bool)
{
    refused("FS98Crashed", Access::Set, NotAtDesignTime, NotAtRunTime);
}

bool SimbridgeControl::FS98Talking()
{
    // Answers from the state of the connection itself; neither the simulator nor the stored copy
    // is read.
    beginAccess();
    return connected();
}

void SimbridgeControl::setFS98Talking(bool)
{
    refused("FS98Talking", Access::Set, SetNotAtDesignTime, NotAtRunTime);
}

QString SimbridgeControl::FS98Clock()
{
    return readThrough(m_stored.clock, [] {
        // The three bytes arrive as one number with the first in the lowest bits. 0x1E0F0C is
        // split into 12, 15 and 30, passed to clockText in that order. Unsigned keeps the top byte
        // from being sign-extended.
        const qint64 bytes = readWord(offsets::Clock, 3, Sign::Unsigned);
        return linkconv::clockText(quint8(bytes), quint8(bytes >> 8), quint8(bytes >> 16));
    });
}

void SimbridgeControl::setFS98Clock(const QString &value)
{
    beginAccess();
    // Text that is not in clock form is dropped before anything changes: no store, no write and no
    // notice.
    if (!linkconv::isClockText(value))
        return;
    // Stored before the write is tried, so the new text stays even when the write then fails.
    m_stored.clock = value;
    if (connected()) {
        // An impossible time is kept but neither written nor announced.
        const auto bytes = linkconv::clockBytes(value);
        if (!bytes)
            return;
        try {
            writeBytes(offsets::Clock, QByteArray(reinterpret_cast<const char *>(bytes->data()),
                                                  qsizetype(bytes->size())));
        } catch (const simbridge::LinkFault &fault) {
            // A failed write is reported and the method ends here, so the change notice is not
            // sent.
            raiseFault(fault);
            return;
        }
    }
    // Reached when the bytes were written or when there is no connection to write to.
    notifyChanged("FS98Clock");
}

bool SimbridgeControl::FS98APMaster()
{
    return readFlag(offsets::APMaster, 4, m_stored.apMaster);
}

void SimbridgeControl::setFS98APMaster(bool value)
{
    writeFlag("FS98APMaster", offsets::APMaster, 4, m_stored.apMaster, value);
}

float SimbridgeControl::FS98APHeading()
{
    return readThrough(m_stored.apHeading, [] {
        return linkconv::autopilotHeadingFromWord(qint32(readWord(offsets::APHeading, 4)));
    });
}

void SimbridgeControl::setFS98APHeading(float value)
{
    // Both 0 and 360 are accepted; NaN fails the comparisons.
    storeAndWrite("FS98APHeading", m_stored.apHeading, value, value >= 0 && value <= 360, [value] {
        writeWord(offsets::APHeading, 4, wordOrOverflow(linkconv::autopilotHeadingToWord(value)));
    });
}

bool SimbridgeControl::FS98APHeadingHold()
{
    return readFlag(offsets::APHeadingHold, 1, m_stored.apHeadingHold);
}

void SimbridgeControl::setFS98APHeadingHold(bool value)
{
    writeFlag("FS98APHeadingHold", offsets::APHeadingHold, 1, m_stored.apHeadingHold, value);
}

double SimbridgeControl::FS98APAltitude()
{
    return readThrough(m_stored.apAltitude, [] {
        return linkconv::autopilotAltitudeFromWord(qint32(readWord(offsets::APAltitude, 4)));
    });
}

void SimbridgeControl::setFS98APAltitude(double value)
{
    // The limits are tested on the value as given, before it is converted to the simulator's word.
    storeAndWrite("FS98APAltitude", m_stored.apAltitude, value, value >= 0 && value <= 99999,
                  [value] {
                      writeWord(offsets::APAltitude, 4,
                                wordOrOverflow(linkconv::autopilotAltitudeToWord(value)));
                  });
}

bool SimbridgeControl::FS98APAltitudeHold()
{
    return readFlag(offsets::APAltitudeHold, 1, m_stored.apAltitudeHold);
}

void SimbridgeControl::setFS98APAltitudeHold(bool value)
{
    writeFlag("FS98APAltitudeHold", offsets::APAltitudeHold, 1, m_stored.apAltitudeHold, value);
}

float SimbridgeControl::FS98APVerticalSpeed()
{
    // The word is used as it stands, with no scale factor, unlike the aircraft's own vertical
    // speed, which is divided by 128.
    return readThrough(m_stored.apVerticalSpeed,
                       [] { return float(readWord(offsets::APVerticalSpeed, 4)); });
}

void SimbridgeControl::setFS98APVerticalSpeed(float value)
{
    // Climb and descent share one limit, 7000 either way. A value within it always fits qint32
    // once rounded, and the simulator gets a whole number: 1500.4 is sent as 1500.
    storeAndWrite("FS98APVerticalSpeed", m_stored.apVerticalSpeed, value,
                  value >= -7000 && value <= 7000, [value] {
                      writeWord(offsets::APVerticalSpeed, 4,
                                wordOrOverflow(linkconv::roundToInt32(value)));
                  });
}
