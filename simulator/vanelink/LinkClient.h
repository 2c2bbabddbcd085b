// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocking client side of the link: one connection to the module, every call
// bounded by a deadline, reconnecting on the next call after the module is back.

#include "LinkProtocol.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

class LinkClient
{
public:
    // Connect, send and reply together never take longer than this, so a simulator
    // that has gone away or hangs makes a call fail instead of freezing the caller.
    static constexpr std::chrono::milliseconds CallTimeout{400};
    // After a call ran out of time the simulator counts as silent: calls then fail
    // at once, without waiting, until it has answered a hello sent to ask whether
    // it is back. A stopped simulator so costs one CallTimeout, not one per call.

    LinkClient() = default;
    ~LinkClient();
    LinkClient(const LinkClient &) = delete;
    LinkClient &operator=(const LinkClient &) = delete;

    // Whether the module answered a hello saying the simulator side works.
    bool hello();
    bool read(std::uint32_t offset, void *destination, std::uint32_t length);
    bool write(std::uint32_t offset, const void *source, std::uint32_t length);
    void close();
    // Closes the link on purpose: the next call starts afresh, silent or not.
    void stop();
    bool silent() const { return m_silent; }
    // Why the last call failed, in words for the user; empty after a call that
    // succeeded.
    const std::string &problem() const { return m_problem; }

private:
    using Clock = std::chrono::steady_clock;

    enum class Outcome
    {
        Done,
        Refused,  // the module answered with an error; the connection stays usable
        Failed,   // timed out or broken; the connection has been closed
        PeerGone, // an existing connection turned out closed by the module
    };

    struct Exchange
    {
        simlink::Request request;
        const void *payload = nullptr;
        void *destination = nullptr;
        std::uint32_t answer = 0; // the reply's value
    };

    bool transact(Exchange &exchange);
    Outcome attempt(Exchange &exchange, Clock::time_point deadline);
    bool connectBy(Clock::time_point deadline);
    Outcome sendAll(const std::uint8_t *data, std::size_t size, Clock::time_point deadline);
    // Receives into `buffer` until `received` reaches `least`, taking at most `room`.
    Outcome receiveAtLeast(std::uint8_t *buffer, std::size_t least, std::size_t room,
                           std::size_t &received, Clock::time_point deadline);
    bool waitFor(short events, Clock::time_point deadline) const;
    Outcome fail(Outcome outcome);
    // While silent: whether the simulator has answered the pending hello, sending
    // one when none is pending. Never waits.
    bool answeredAgain();
    bool sendProbe();
    // Puts why a call ended in outcome into m_problem, unless connecting said already.
    void explain(Outcome outcome);

    int m_socket = -1;
    std::uint32_t m_sequence = 0;
    bool m_silent = false;
    // The hello sent while silent (0: none), and how much of its reply has come.
    std::uint32_t m_probeSequence = 0;
    std::array<std::uint8_t, simlink::HeaderSize> m_probeReply{};
    std::size_t m_probeReceived = 0;
    std::string m_problem;
    std::string m_endpointPath; // the socket last connected to, for the problem's words
};
