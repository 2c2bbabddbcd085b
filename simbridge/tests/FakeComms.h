// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory simulator in the comms library's place: a 64 KiB variable map, a
// log of the calls, routines that can be made to fail a number of times or for
// ever, and a clock that moves on by a fixed cost with every call.

#include "CommsLibrary.h"
#include "LinkClock.h"
#include "moddllcomms.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

// Simulates the comms library and the passing of time in memory, so that retry and timeout
// behaviour can be tested without waiting. The fake library and its clock are shared: each call
// that gets past enter() moves the clock on, and a pause moves it by the time asked for. Transfers
// then go through one routine that decides on failure, copies to or from the map and logs the
// outcome. FakeLink installs both in the process-wide link state, and its open() has to be called
// before gated accesses reach the fake.
class FakeClock final : public LinkClock
{
public:
    qint64 nowMilliseconds() override { return now; }
    void pause(qint64 milliseconds) override
    {
        now += milliseconds;
        ++pauses;
    }
    qint64 now = 0;
    int pauses = 0;
};

class FakeComms final : public CommsLibrary
{
public:
    // The values index the failure, call and missing arrays, so RoutineCount has to match the
    // number of entries.
    enum Routine
    {
        Fsworking,
        Startit,
        Stopit,
        Readxbytes,
        Writexbytes,
        ReadDword,
        WriteDword
    };
    static constexpr int RoutineCount = 7;
    // Negative on purpose: failsNow counts down positive values only, so this one does not run
    // out.
    static constexpr int Forever = -1;

    // One transfer, failed or not; fsworking, startit and stopit are counted but not logged.
    struct Call
    {
        Routine routine;
        qint32 offset;
        QByteArray bytes; // what was written, or what a read answered
        bool succeeded;
    };

    explicit FakeComms(std::shared_ptr<FakeClock> clock)
        : m_clock(std::move(clock))
    {}

    // --- test set-up -------------------------------------------------------
    void failNext(Routine routine, int times) { m_failures[routine] = times; }
    // The routine then gives no result at all, which the binding turns into a fault at once,
    // unlike failNext, whose failures are retried.
    void removeRoutine(Routine routine) { m_missing[routine] = true; }
    // Every transfer at this offset fails.
    void failOffset(qint32 offset) { m_failingOffset = offset; }
    void setLibraryMissing() { m_libraryMissing = true; }

    // Changes the map directly, with no call counted or logged. The range is not checked, so
    // offset plus size has to stay within the map.
    void setBytes(qint32 offset, const QByteArray &bytes)
    {
        std::memcpy(map.data() + offset, bytes.constData(), size_t(bytes.size()));
    }
    void setWord(qint32 offset, qint64 value, int width)
    {
        // Little-endian: 640 (0x280) in four bytes is stored as 80 02 00 00.
        for (int i = 0; i < width; ++i)
            map[size_t(offset + i)] = quint8((value >> (8 * i)) & 0xFF);
    }
    qint64 word(qint32 offset, int width) const
    {
        qint64 value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | map[size_t(offset + i)];
        // Reads the word as signed: one byte FF gives 255 - 256 = -1. Tests that want an unsigned
        // word cast the result.
        if (width < 8 && (value >> (width * 8 - 1)) & 1)
            value -= qint64(1) << (width * 8);
        return value;
    }
    QByteArray bytes(qint32 offset, int count) const
    {
        return QByteArray(reinterpret_cast<const char *>(map.data() + offset), count);
    }
    // The 64-bit position words as the simulator holds them.
    void setFixedPoint(qint32 lowOffset, qint32 high, quint32 low)
    {
        setWord(lowOffset + 4, high, 4);
        setWord(lowOffset, low, 4);
    }
    // Includes calls that failed, but not calls to a missing routine.
    int callCount(Routine routine) const { return m_calls[routine]; }
    int totalCalls() const
    {
        int total = 0;
        for (int calls : m_calls)
            total += calls;
        return total;
    }
    std::vector<Call> writes() const
    {
        std::vector<Call> found;
        for (const Call &call : log)
            if ((call.routine == Writexbytes || call.routine == WriteDword) && call.succeeded)
                found.push_back(call);
        return found;
    }
    // Keeps the map, the pending failures and the clock, so a test can count afresh in the middle
    // of a scenario.
    void clearLog()
    {
        log.clear();
        m_calls.fill(0);
    }

    std::array<quint8, 65536> map{};
    qint16 fsworkingAnswer = moddllcomms::SimulatorWorking;
    // What the library says about its last failure.
    QString problemText;
    qint64 millisecondsPerCall = 10;
    std::vector<Call> log;

    // --- the seven routines ------------------------------------------------
    std::optional<qint16> fsworking() override
    {
        if (!enter(Fsworking))
            return std::nullopt;
        return fsworkingAnswer;
    }
    std::optional<qint16> startit() override { return openOrClose(Startit); }
    std::optional<qint16> stopit() override { return openOrClose(Stopit); }
    std::optional<qint16> readxbytes(qint32 count, qint32 offset, void *destination) override
    {
        return transfer(Readxbytes, offset, count, destination, true);
    }
    std::optional<qint16> writexbytes(qint32 count, qint32 offset, void *source) override
    {
        return transfer(Writexbytes, offset, count, source, false);
    }
    std::optional<qint16> readDWORD(qint32 offset, qint32 *value) override
    {
        return transfer(ReadDword, offset, 4, value, true);
    }
    std::optional<qint16> writeDWORD(qint32 offset, qint32 *value) override
    {
        return transfer(WriteDword, offset, 4, value, false);
    }
    int unavailableCode() const override { return m_libraryMissing ? 48 : 453; }
    QString unavailableText() const override { return QStringLiteral("fake library unavailable"); }
    QString problem() override { return problemText; }

private:
    // A missing routine returns before the count and the clock change, so it costs no time.
    bool enter(Routine routine)
    {
        if (m_libraryMissing || m_missing[routine])
            return false;
        ++m_calls[routine];
        m_clock->now += millisecondsPerCall;
        return true;
    }
    bool failsNow(Routine routine)
    {
        if (m_failures[routine] == 0)
            return false;
        if (m_failures[routine] > 0)
            --m_failures[routine];
        return true;
    }
    std::optional<qint16> openOrClose(Routine routine)
    {
        if (!enter(routine))
            return std::nullopt;
        // The open and close routines answer 0 for success, the opposite of transfer.
        return failsNow(routine) ? qint16(1) : qint16(0);
    }
    std::optional<qint16> transfer(Routine routine, qint32 offset, qint32 count, void *buffer,
                                   bool isRead)
    {
        if (!enter(routine))
            return std::nullopt;
        // failsNow comes first so that each call uses up one planned failure, even when its offset
        // would fail anyway. Bad ranges fail like a library error instead of touching memory
        // outside the map.
        const bool fails = failsNow(routine) || offset == m_failingOffset || offset < 0 ||
                           count < 1 || size_t(offset) + size_t(count) > map.size();
        if (!fails) {
            if (isRead)
                std::memcpy(buffer, map.data() + offset, size_t(count));
            else
                std::memcpy(map.data() + offset, buffer, size_t(count));
        }
        // After a successful read or write the map holds the transferred bytes, so one expression
        // serves both directions; a failed call logs none.
        log.push_back({routine, offset,
                       fails
                           ? QByteArray()
                           : QByteArray(reinterpret_cast<const char *>(map.data() + offset), count),
                       !fails});
        return fails ? qint16(0) : qint16(1);
    }

    std::shared_ptr<FakeClock> m_clock;
    std::array<int, RoutineCount> m_failures{};
    std::array<int, RoutineCount> m_calls{};
    std::array<bool, RoutineCount> m_missing{};
    bool m_libraryMissing = false;
    qint32 m_failingOffset = -1;
};

// Puts a fresh fake simulator in the comms library's place for one test.
struct FakeLink
{
    FakeLink()
        : clock(std::make_shared<FakeClock>())
        , comms(std::make_shared<FakeComms>(clock))
    {
        // Replaces the whole link state, so nothing a previous test left there, such as
        // SimulatorSilent, carries over.
        moddllcomms::installBinding(comms, clock);
    }
    // An open link with the simulator side working, as a successful connect leaves it.
    void open()
    {
        moddllcomms::link().LinkStatus = moddllcomms::SimulatorWorking;
        moddllcomms::link().LinkConnected = true;
    }

    // Declared before comms because members are initialised in this order and comms is built from
    // the clock.
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeComms> comms;
};
