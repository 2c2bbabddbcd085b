// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocking client side of the link: one connection to the module, every call
// bounded by a deadline, reconnecting on the next call after the module is back.

#include "LinkProtocol.h"

#include <chrono>
#include <cstdint>

class LinkClient
{
public:
    // Connect, send and reply together never take longer than this, so a simulator
    // that has gone away or hangs makes a call fail instead of freezing the caller.
    static constexpr std::chrono::milliseconds CallTimeout{400};

    LinkClient() = default;
    ~LinkClient();
    LinkClient(const LinkClient &) = delete;
    LinkClient &operator=(const LinkClient &) = delete;

    // Whether the module answered a hello saying the simulator side works.
    bool hello();
    bool read(std::uint32_t offset, void *destination, std::uint32_t length);
    bool write(std::uint32_t offset, const void *source, std::uint32_t length);
    void close();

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

    int m_socket = -1;
    std::uint32_t m_sequence = 0;
};
