// SPDX-License-Identifier: GPL-3.0-or-later
#include "moddllcomms.h"

#include "LinkConversions.h"
#include "VanelinkLibrary.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace moddllcomms {

using simbridge::LinkFault;

namespace {

// Moves values to and from the simulator through a comms library, repeating failed calls until
// they succeed or a time limit runs out. Word and position accesses first look at LinkStatus, then
// hand their attempts and a Deadline to the retry helpers; an attempt without a result ends the
// access with a LinkFault instead of a retry. Library, clock, scratch buffer and silence flag live
// in the single LinkState behind link(), so what one access leaves there affects the next.
// LinkStatus has to be SimulatorWorking before those accesses reach the library.
constexpr qint32 LatitudeOffset = 0x560;
constexpr qint32 LongitudeOffset = 0x568;
constexpr qint32 AltitudeOffset = 0x570;
constexpr qint32 TowerLatitudeOffset = 0xD52;
constexpr qint32 TowerLongitudeOffset = 0xD5A;
constexpr qint32 TowerAltitudeOffset = 0xD62;
constexpr qint32 HighHalfDistance = 4;

using Attempt = std::function<std::optional<qint16>()>;

bool working()
{
    return link().LinkStatus == SimulatorWorking;
}

// Tells two kinds of failure apart: an empty result means the routine could not be called and
// throws at once, while a returned code, even a failing one, goes back for the caller to judge.
qint16 answered(std::optional<qint16> result)
{
    if (!result) {
        const CommsLibrary &library = link().library();
        throw LinkFault{library.unavailableCode(), library.unavailableText()};
    }
    return *result;
}

// The clock starts when the access starts, so a slow first attempt counts too.
// While the simulator is silent an access gets a single pass, so that a simulator
// which has gone away costs one time limit, not one per access.
class Deadline
{
public:
    Deadline()
        : m_start(link().clock().nowMilliseconds())
    {}
    void checkAfterFailure() const
    {
        LinkState &state = link();
        if (!state.SimulatorSilent) {
            const qint64 left =
                AccessLimitMilliseconds - (state.clock().nowMilliseconds() - m_start);
            if (left >= 0) {
                // The lower bound of 1 matters when left is exactly 0: the clock still moves on,
                // so the next failed pass falls past the limit. Near the end the pause shrinks to
                // the time that is left.
                state.clock().pause(std::clamp(left, qint64(1), RetryPauseMilliseconds));
                return;
            }
        }
        // Set before the throw, so the next access gets one pass only; retryPasses clears it after
        // a complete pass.
        state.SimulatorSilent = true;
        throw LinkFault{simbridge::SimulatorNotAnswering,
                        QStringLiteral("The simulator did not answer within %1 seconds")
                            .arg(AccessLimitMilliseconds / 1000)};
    }

private:
    qint64 m_start;
};

// Makes pass after pass until one pass reports that all its calls succeeded.
void retryPasses(const std::function<bool()> &pass, const Deadline &deadline)
{
    // A fault thrown by the pass itself leaves the loop without a pause and without resetting
    // SimulatorSilent.
    while (!pass())
        deadline.checkAfterFailure();
    link().SimulatorSilent = false;
}

// Every attempt is made in each pass, even after one of them failed.
void retryTogether(std::initializer_list<Attempt> attempts, const Deadline &deadline,
                   qint16 success = 1)
{
    retryPasses(
        [&] {
            bool allSucceeded = true;
            // The call has to stand left of the &&: the other way round, one failure would
            // short-circuit the attempts after it.
            for (const Attempt &attempt : attempts)
                allSucceeded = (answered(attempt()) == success) && allSucceeded;
            return allSucceeded;
        },
        deadline);
}

void retry(const Attempt &attempt, const Deadline &deadline)
{
    retryTogether({attempt}, deadline);
}

qint64 assembleWord(const quint8 *bytes, int width, Sign sign)
{
    quint64 value = 0;
    // Starts at the last byte because the word is little-endian: bytes 34 12 give 0x12, then
    // 0x1234.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    // Fills the bits above the word with its sign bit: one byte FF is 255, its bit 7 is set, and
    // the result is -1. Width 8 is left out because shifting a 64-bit value by 64 is undefined.
    if (sign == Sign::Signed && width < 8 && (value >> (width * 8 - 1)) & 1)
        value |= ~quint64(0) << (width * 8);
    return static_cast<qint64>(value);
}

void checkWidth(int width, int largest)
{
    if (width < 1 || width > largest)
        throw LinkFault{simbridge::InvalidArgument,
                        QStringLiteral("Invalid transfer width %1").arg(width)};
}

// A null deadline asks for a single attempt. The width is checked before the link status, so a bad
// width throws even while the link is down.
qint64 readWordWith(qint32 offset, int width, Sign sign, const Deadline *deadline)
{
    checkWidth(width, 4);
    if (!working())
        return 0;
    LinkState &state = link();
    CommsLibrary &library = state.library();
    state.scratch.fill(0);
    const Attempt attempt = [&] { return library.readxbytes(width, offset, state.scratch.data()); };
    bool read = true;
    if (deadline)
        retry(attempt, *deadline);
    else
        read = answered(attempt()) == 1; // a failed single attempt reads as 0
    const qint64 value = read ? assembleWord(state.scratch.data(), width, sign) : 0;
    state.scratch.fill(0);
    return value;
}

// Runs on the caller's deadline, so several reads can share one time limit, and leaves the check
// of the link status to the caller.
qint32 readDword(qint32 offset, const Deadline &deadline)
{
    qint32 value = 0;
    retry([&] { return link().library().readDWORD(offset, &value); }, deadline);
    return value;
}

double readFixedPoint(qint32 lowOffset)
{
    if (!working())
        return 0;
    // One deadline covers both halves; a slow high half leaves less time for the low one.
    const Deadline deadline;
    const qint32 high = readDword(lowOffset + HighHalfDistance, deadline);
    const qint32 low = readDword(lowOffset, deadline);
    return linkconv::joinFixedPoint(high, static_cast<quint32>(low));
}

[[noreturn]] void overflow()
{
    throw LinkFault{simbridge::Overflow, QStringLiteral("Overflow")};
}

void writeFixedPoint(qint32 lowOffset, double units)
{
    if (!working())
        return;
    // Split before any call is made, so a value out of range throws with neither half written.
    const auto split = linkconv::splitFixedPoint(units);
    if (!split)
        overflow();
    qint32 high = split->high;
    auto low = static_cast<qint32>(split->low);
    CommsLibrary &library = link().library();
    // Both halves go into one group, so a failure of either makes the next pass write both again.
    retryTogether({[&] { return library.writeDWORD(lowOffset + HighHalfDistance, &high); },
                   [&] { return library.writeDWORD(lowOffset, &low); }},
                  Deadline());
}

// The position form with a 16-bit high part: two bytes at lowOffset + 4 and a 32-bit low part at
// lowOffset. The callers check the link status first.
void writeTowerWord(qint32 lowOffset, const std::optional<linkconv::FixedPoint48> &word)
{
    if (!word)
        overflow();
    LinkState &state = link();
    CommsLibrary &library = state.library();
    // Low byte first: a high part of 49152 (0xC000) is sent as 00 C0.
    state.scratch[0] = static_cast<quint8>(word->high & 0xFF);
    state.scratch[1] = static_cast<quint8>(word->high >> 8);
    auto low = static_cast<qint32>(word->low);
    retryTogether(
        {[&] { return library.writexbytes(2, lowOffset + HighHalfDistance, state.scratch.data()); },
         [&] { return library.writeDWORD(lowOffset, &low); }},
        Deadline());
    state.scratch.fill(0);
}

} // namespace

CommsLibrary &LinkState::library()
{
    if (!m_library)
        m_library = std::make_shared<VanelinkLibrary>();
    return *m_library;
}

LinkClock &LinkState::clock()
{
    if (!m_clock)
        m_clock = std::make_shared<SteadyLinkClock>();
    return *m_clock;
}

LinkState &link()
{
    static LinkState state;
    return state;
}

void installBinding(std::shared_ptr<CommsLibrary> library, std::shared_ptr<LinkClock> clock)
{
    LinkState &state = link();
    // Resets status, silence flag and both pointers together; a pointer that stays null is filled
    // by library() or clock() at its next use.
    state = LinkState();
    state.m_library = std::move(library);
    state.m_clock = std::move(clock);
}

qint16 fsworking()
{
    return answered(link().library().fsworking());
}

void startLink()
{
    // Success is 0 here, not the 1 of the transfers. LinkStatus is not consulted, so this works
    // before the link is up.
    retryTogether({[] { return link().library().startit(); }}, Deadline(), 0);
}

void stopLink()
{
    retryTogether({[] { return link().library().stopit(); }}, Deadline(), 0);
}

qint64 readWord(qint32 offset, int width, Sign sign)
{
    // While the link is down, width 4 falls through to readWordWith, which returns 0.
    if (width == 4 && working()) {
        const qint32 value = readDword(offset, Deadline());
        if (sign == Sign::Signed)
            return value;
        // Going through quint32 keeps the top bit as a value: a stored -1 comes back as
        // 4294967295.
        return static_cast<quint32>(value);
    }
    const Deadline deadline;
    return readWordWith(offset, width, sign, &deadline);
}

qint64 readWordOnce(qint32 offset, int width, Sign sign)
{
    return readWordWith(offset, width, sign, nullptr);
}

void writeWord(qint32 offset, int width, qint64 value)
{
    checkWidth(width, 4);
    if (!working())
        return;
    if (width == 4) {
        auto word = static_cast<qint32>(value);
        retry([&] { return link().library().writeDWORD(offset, &word); }, Deadline());
        return;
    }
    QByteArray bytes(width, '\0');
    // Lays the low bytes out little-endian: 0x1234 with width 2 becomes 34 12; higher bits are
    // dropped.
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    writeBytes(offset, bytes);
}

void writeBytes(qint32 offset, const QByteArray &bytes)
{
    // Limits the size to the scratch buffer's 6 bytes, which keeps the memcpy below inside it; an
    // empty array throws as well.
    checkWidth(int(bytes.size()), int(link().scratch.size()));
    if (!working())
        return;
    LinkState &state = link();
    std::memcpy(state.scratch.data(), bytes.constData(), size_t(bytes.size()));
    retry(
        [&] {
            return state.library().writexbytes(qint32(bytes.size()), offset, state.scratch.data());
        },
        Deadline());
    state.scratch.fill(0);
}

void writeDwordsTogether(const std::vector<std::pair<qint32, qint32>> &words)
{
    if (!working())
        return;
    CommsLibrary &library = link().library();
    retryPasses(
        [&] {
            bool allSucceeded = true;
            // The pair is copied, so the library gets a pointer to a local value and each pass
            // starts again from the caller's words.
            for (auto [offset, value] : words)
                allSucceeded = (answered(library.writeDWORD(offset, &value)) == 1) && allSucceeded;
            return allSucceeded;
        },
        Deadline());
}

double ReadPlaneLatitude()
{
    return linkconv::unitsToLatitude(readFixedPoint(LatitudeOffset));
}

double ReadPlaneLongitude()
{
    return linkconv::unitsToLongitude(readFixedPoint(LongitudeOffset));
}

double ReadPlaneAltitude()
{
    return linkconv::unitsToFeet(readFixedPoint(AltitudeOffset));
}

void WritePlaneLatitude(double degrees)
{
    writeFixedPoint(LatitudeOffset, linkconv::latitudeToUnits(degrees));
}

void WritePlaneLongitude(double degrees)
{
    writeFixedPoint(LongitudeOffset, linkconv::longitudeToUnits(degrees));
}

void WritePlaneAltitude(double feet)
{
    writeFixedPoint(AltitudeOffset, linkconv::feetToUnits(feet));
}

void WriteCTLongitude(double degrees)
{
    // The word is worked out only while the simulator is working, so an angle out of range raises
    // no overflow on a link that is down.
    if (working())
        writeTowerWord(TowerLongitudeOffset, linkconv::towerLongitudeWord(degrees));
}

void WriteCTLatitude(double degrees)
{
    if (working())
        writeTowerWord(TowerLatitudeOffset, linkconv::towerLatitudeWord(degrees));
}

void WriteCTAltitude(double feet)
{
    if (!working())
        return;
    // Altitude fits one 32-bit word, so it needs no paired write and goes through writeWord.
    const auto word = linkconv::towerAltitudeWord(feet);
    if (!word)
        overflow();
    writeWord(TowerAltitudeOffset, 4, *word);
}

} // namespace moddllcomms
