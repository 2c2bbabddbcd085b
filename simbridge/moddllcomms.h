// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link control's binding to the comms library: the link state shared by every
// control in the process, bounded retried accesses and the position word forms.

#include "CommsLibrary.h"
#include "LinkClock.h"
#include "SimbridgeErrors.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace moddllcomms {

// No access waits longer than this for the library to report success.
constexpr qint64 AccessLimitMilliseconds = 6000;
// The wait between two failed passes of a retried access: a library that fails at
// once (the simulator has gone) would otherwise keep a processor busy.
constexpr qint64 RetryPauseMilliseconds = 20;
// fsworking's answer when the simulator side is working.
constexpr qint16 SimulatorWorking = 2;

// One per process, shared by every instance of the control. Only connecting and
// disconnecting change LinkStatus and LinkConnected.
class SIMBRIDGE_EXPORT LinkState
{
public:
    qint16 LinkStatus = 0;
    bool LinkConnected = false;
    // Why the last connect left the link down, in words for the user; empty after
    // one that succeeded.
    QString LinkProblem;
    // Shared by the multi-byte transfers; never holds anything past one access.
    std::array<quint8, 6> scratch{};
    // Set when an access ran out of time; until an access succeeds again (or a
    // connect starts afresh) each access makes a single pass instead of retrying.
    bool SimulatorSilent = false;
    // The learned top speed's shared part.
    float TopSpeedCounter = 0;
    double LastAircraftWord = 0;

    // The binding, created (the vanelink library, not yet loaded) at first need.
    CommsLibrary &library();
    LinkClock &clock();

private:
    friend SIMBRIDGE_EXPORT void installBinding(std::shared_ptr<CommsLibrary>,
                                                std::shared_ptr<LinkClock>);
    std::shared_ptr<CommsLibrary> m_library;
    std::shared_ptr<LinkClock> m_clock;
};

SIMBRIDGE_EXPORT LinkState &link();

// Puts another binding and clock in place (null keeps the default) and starts
// from a fresh link state: for tests, and for hosts that bring their own transport.
SIMBRIDGE_EXPORT void installBinding(std::shared_ptr<CommsLibrary> library,
                                     std::shared_ptr<LinkClock> clock = {});

// All accesses below throw simbridge::LinkFault when the library or a routine is
// missing, when a value does not fit its word (before anything is written), or when
// the library reports no success within AccessLimitMilliseconds (at once, after a
// single pass, while the simulator is silent). Reads give 0 and
// writes do nothing unless LinkStatus is SimulatorWorking.

// The routines without a buffer; startLink and stopLink call theirs until 0.
SIMBRIDGE_EXPORT qint16 fsworking();
SIMBRIDGE_EXPORT void startLink();
SIMBRIDGE_EXPORT void stopLink();

enum class Sign
{
    Signed,
    Unsigned
};
// A retried read of a 1-, 2- or 4-byte little-endian word.
SIMBRIDGE_EXPORT qint64 readWord(qint32 offset, int width, Sign sign = Sign::Signed);
// A retried write of the low `width` bytes of value (32-bit words by writeDWORD).
SIMBRIDGE_EXPORT void writeWord(qint32 offset, int width, qint64 value);
SIMBRIDGE_EXPORT void writeBytes(qint32 offset, const QByteArray &bytes);
// Several 32-bit words written together: every pass writes all of them, until
// one pass has all succeeding.
SIMBRIDGE_EXPORT void writeDwordsTogether(const std::vector<std::pair<qint32, qint32>> &words);
// A single attempt whose failure counts as 0.
SIMBRIDGE_EXPORT qint64 readWordOnce(qint32 offset, int width, Sign sign = Sign::Signed);

SIMBRIDGE_EXPORT double ReadPlaneLatitude();
SIMBRIDGE_EXPORT double ReadPlaneLongitude();
SIMBRIDGE_EXPORT double ReadPlaneAltitude();
SIMBRIDGE_EXPORT void WritePlaneLatitude(double degrees);
SIMBRIDGE_EXPORT void WritePlaneLongitude(double degrees);
SIMBRIDGE_EXPORT void WritePlaneAltitude(double feet);
SIMBRIDGE_EXPORT void WriteCTLongitude(double degrees);
SIMBRIDGE_EXPORT void WriteCTLatitude(double degrees);
SIMBRIDGE_EXPORT void WriteCTAltitude(double feet);

} // namespace moddllcomms
