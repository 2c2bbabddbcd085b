// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl: the aircraft's position, attitude and speeds, the ground under
// it, the magnetic variation and the control-tower view.
#include "SimbridgeControl.h"

#include "LinkConversions.h"
#include "moddllcomms.h"
#include "SimulatorOffsets.h"

using namespace moddllcomms;
using simbridge::NotAtDesignTime;
using simbridge::NotAtRunTime;
using simbridge::SetNotAtDesignTime;

namespace {

// Implements the properties for where the aircraft is, how it is turned and how fast it moves.
// Most gets hand readThrough the stored copy and a function that fetches and converts the
// simulator's value; most sets hand storeAndWrite the new value, the result of a range test and a
// function that does the write. Conversions that can fail sit inside those functions and throw an
// overflow from there. Properties closed to reading or writing go through refused instead, with
// one code for design time and one for run time.
constexpr double WordScaleAttitude = 10000000.0;
constexpr double WordScaleSpeed = 128.0;

// Both ends are accepted, so a latitude of exactly 90 passes. NaN fails both comparisons and
// counts as outside.
bool within(double value, double lowest, double highest)
{
    return value >= lowest && value <= highest;
}

// Relies on throwOverflow not returning, since the optional is dereferenced straight afterwards
// and is empty when the value does not fit.
qint32 roundedOrOverflow(double value)
{
    const auto rounded = linkconv::roundToInt32(value);
    if (!rounded)
        simbridge::throwOverflow();
    return *rounded;
}

} // namespace

double SimbridgeControl::FS98PlaneLatitude()
{
    return readThrough(m_stored.planeLatitude, &ReadPlaneLatitude);
}

// The range test is worked out before the call, and the lambda holds its own copy of the value.
void SimbridgeControl::setFS98PlaneLatitude(double value)
{
    storeAndWrite("FS98PlaneLatitude", m_stored.planeLatitude, value, within(value, -90, 90),
                  [value] { WritePlaneLatitude(value); });
}

double SimbridgeControl::FS98PlaneLongitude()
{
    return readThrough(m_stored.planeLongitude, &ReadPlaneLongitude);
}

void SimbridgeControl::setFS98PlaneLongitude(double value)
{
    storeAndWrite("FS98PlaneLongitude", m_stored.planeLongitude, value, within(value, -180, 180),
                  [value] { WritePlaneLongitude(value); });
}

qint32 SimbridgeControl::FS98PlaneAltitude()
{
    // The comms side gives the altitude in a form that needs rounding to a whole number; a result
    // outside qint32 becomes an overflow instead of a wrapped value.
    return readThrough(m_stored.planeAltitude,
                       [] { return roundedOrOverflow(ReadPlaneAltitude()); });
}

void SimbridgeControl::setFS98PlaneAltitude(qint32 value)
{
    // Accepts 0 and 99999 themselves; -1 and 100000 fail the test.
    storeAndWrite("FS98PlaneAltitude", m_stored.planeAltitude, value, within(value, 0, 99999),
                  [value] { WritePlaneAltitude(value); });
}

double SimbridgeControl::FS98CTLongitude()
{
    // The tower view can be set while the program runs but not read back: the get is refused then
    // and gives 0, not the stored copy. The latitude and altitude gets below follow the same rule.
    return refused("FS98CTLongitude", Access::Get, simbridge::NoError, NotAtRunTime)
               ? 0
               : m_stored.ctLongitude;
}

void SimbridgeControl::setFS98CTLongitude(double value)
{
    storeAndWrite("FS98CTLongitude", m_stored.ctLongitude, value, true,
                  [value] { WriteCTLongitude(value); });
}

double SimbridgeControl::FS98CTLatitude()
{
    return refused("FS98CTLatitude", Access::Get, simbridge::NoError, NotAtRunTime)
               ? 0
               : m_stored.ctLatitude;
}

void SimbridgeControl::setFS98CTLatitude(double value)
{
    storeAndWrite("FS98CTLatitude", m_stored.ctLatitude, value, true,
                  [value] { WriteCTLatitude(value); });
}

qint32 SimbridgeControl::FS98CTAltitude()
{
    return refused("FS98CTAltitude", Access::Get, simbridge::NoError, NotAtRunTime)
               ? 0
               : m_stored.ctAltitude;
}

void SimbridgeControl::setFS98CTAltitude(qint32 value)
{
    storeAndWrite("FS98CTAltitude", m_stored.ctAltitude, value, true,
                  [value] { WriteCTAltitude(value); });
}

double SimbridgeControl::FS98PlaneHeading()
{
    return readThrough(m_stored.planeHeading, [] {
        return linkconv::headingFromWord(qint32(readWord(offsets::PlaneHeading, 4)));
    });
}

void SimbridgeControl::setFS98PlaneHeading(double value)
{
    // Both 0 and 360 pass the range test. The conversion to a word happens inside the lambda, so
    // its overflow can arise only when the write is attempted.
    storeAndWrite("FS98PlaneHeading", m_stored.planeHeading, value, within(value, 0, 360), [value] {
        const auto word = linkconv::headingToWord(value);
        if (!word)
            simbridge::throwOverflow();
        writeWord(offsets::PlaneHeading, 4, *word);
    });
}

qint32 SimbridgeControl::FS98PlaneBank()
{
    return readThrough(m_stored.planeBank, [] {
        // The scale is a double, so the fraction survives until the rounding: a word of 23000000
        // gives 2.3 and reads as 2.
        return qint32(linkconv::roundHalfEven(readWord(offsets::PlaneBank, 4) / WordScaleAttitude));
    });
}

void SimbridgeControl::setFS98PlaneBank(qint32 value)
{
    // The limit keeps the scaled word inside 32 signed bits: 214 becomes 2140000000, below the
    // maximum of 2147483647, while 215 would give 2150000000. The product is formed in 64 bits.
    storeAndWrite("FS98PlaneBank", m_stored.planeBank, value, within(value, -214, 214),
                  [value] { writeWord(offsets::PlaneBank, 4, qint64(value) * 10000000); });
}

qint32 SimbridgeControl::FS98PlanePitch()
{
    return readThrough(m_stored.planePitch, [] {
        return qint32(
            linkconv::roundHalfEven(readWord(offsets::PlanePitch, 4) / WordScaleAttitude));
    });
}

void SimbridgeControl::setFS98PlanePitch(qint32 value)
{
    // Same scale as the bank, with a narrower range: 106 is written as 1060000000.
    storeAndWrite("FS98PlanePitch", m_stored.planePitch, value, within(value, -106, 106),
                  [value] { writeWord(offsets::PlanePitch, 4, qint64(value) * 10000000); });
}

double SimbridgeControl::FS98PlaneIAS()
{
    // The word counts 128ths, and dividing by a double keeps the fraction: 12864 reads as 100.5.
    return readThrough(m_stored.planeIAS,
                       [] { return readWord(offsets::IndicatedAirspeed, 4) / WordScaleSpeed; });
}

void SimbridgeControl::setFS98PlaneIAS(double)
{
    // Closed to writing in both modes. The argument is dropped and the result of refused is not
    // needed, as nothing follows it.
    refused("FS98PlaneIAS", Access::Set, NotAtDesignTime, NotAtRunTime);
}

double SimbridgeControl::FS98PlaneSpeed()
{
    return refused("FS98PlaneSpeed", Access::Get, simbridge::NoError, NotAtRunTime)
               ? 0
               : m_stored.planeSpeed;
}

void SimbridgeControl::setFS98PlaneSpeed(double value)
{
    // Must come before storeAndWrite, so that a refused set leaves the stored copy as it was.
    if (refused("FS98PlaneSpeed", Access::Set, SetNotAtDesignTime, simbridge::NoError))
        return;
    storeAndWrite("FS98PlaneSpeed", m_stored.planeSpeed, value, true,
                  [value] { writeWord(offsets::PlaneSpeed, 4, roundedOrOverflow(value)); });
}

double SimbridgeControl::FS98Planevertspeed()
{
    return readThrough(m_stored.planevertspeed,
                       [] { return readWord(offsets::VerticalSpeed, 4) / WordScaleSpeed; });
}

void SimbridgeControl::setFS98Planevertspeed(double value)
{
    // The simulator's vertical speed is never written; the value is kept only.
    storeAndWrite("FS98Planevertspeed", m_stored.planevertspeed, value, true, [] {});
}

QVariant SimbridgeControl::FS98PlaneMaxSpeed()
{
    beginAccess();
    // Works the other way round from the gets that use readThrough: the stored copy is given while
    // connected, and an empty QVariant otherwise.
    return connected() ? m_stored.planeMaxSpeed : QVariant();
}

void SimbridgeControl::setFS98PlaneMaxSpeed(const QVariant &value)
{
    storeAndWrite("FS98PlaneMaxSpeed", m_stored.planeMaxSpeed, value, true, [] {});
}

qint16 SimbridgeControl::FS98GroundAltitude()
{
    return readThrough(m_stored.groundAltitude, [] {
        // A foot is shorter than a metre, so a height that fits 16 bits in metres may not fit in
        // feet: 10000 metres is about 32808 feet, above the qint16 maximum of 32767. An empty
        // result is raised as an overflow.
        const auto feet =
            linkconv::groundAltitudeFromMetres(qint16(readWord(offsets::GroundAltitude, 2)));
        if (!feet)
            simbridge::throwOverflow();
        return *feet;
    });
}

void SimbridgeControl::setFS98GroundAltitude(qint16)
{
    refused("FS98GroundAltitude", Access::Set, NotAtDesignTime, NotAtRunTime);
}

qint32 SimbridgeControl::FS98MagDec()
{
    beginAccess();
    // Read whenever the simulator side is working, even with the link closed.
    if (link().LinkStatus != SimulatorWorking)
        return m_stored.magDec;
    // This get does not use readThrough, so it has to catch a link fault itself. After reporting
    // the fault it returns 0, not the stored variation.
    try {
        return linkconv::magneticVariationFromWord(qint32(readWord(offsets::MagneticVariation, 4)));
    } catch (const simbridge::LinkFault &fault) {
        raiseFault(fault);
        return 0;
    }
}

void SimbridgeControl::setFS98MagDec(qint32)
{
    refused("FS98MagDec", Access::Set, SetNotAtDesignTime, NotAtRunTime);
}
