// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wire format between the comms library (client) and the simulator-side module
// (server): fixed little-endian frames, one reply per request. See LinkProtocol.md.

#include <array>
#include <cstdint>

namespace simlink {

inline constexpr std::uint16_t FrameMagic = 0x4C56; // "VL" on the wire
inline constexpr std::uint8_t ProtocolVersion = 1;
inline constexpr std::size_t HeaderSize = 16;
// The most bytes one read or write carries; larger transfers are refused.
inline constexpr std::uint32_t MaxTransfer = 4096;
// What a hello answers when the simulator side is working (the fsworking answer).
inline constexpr std::uint32_t SimulatorWorking = 2;

enum class Operation : std::uint8_t
{
    Hello = 1,
    Read = 2,
    Write = 3,
};

enum class Status : std::uint8_t
{
    Ok = 0,
    BadMagic = 1,
    BadVersion = 2,
    UnknownOperation = 3,
    BadLength = 4,
    OutOfRange = 5,
};

// Client to server. A Write is followed by `length` payload bytes; Hello and Read
// carry none. Hello sends offset and length 0.
struct Request
{
    Operation operation = Operation::Hello;
    std::uint32_t sequence = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint8_t version = ProtocolVersion;
    std::uint16_t magic = FrameMagic;
};

// Server to client. `value` is the working answer for a Hello and the map size in
// bytes for any other Ok reply; a Read reply with Ok is followed by `length` bytes.
struct Reply
{
    Status status = Status::Ok;
    std::uint32_t sequence = 0;
    std::uint32_t value = 0;
    std::uint32_t length = 0;
    std::uint8_t version = ProtocolVersion;
    std::uint16_t magic = FrameMagic;
};

using Header = std::array<std::uint8_t, HeaderSize>;

Header encodeRequest(const Request &request);
Request decodeRequest(const std::uint8_t *header);
Header encodeReply(const Reply &reply);
Reply decodeReply(const std::uint8_t *header);

// Whether a request may be served against a map of `mapSize` bytes: Ok, or the
// status of the error reply. A length or range error in an otherwise well-formed
// frame leaves the connection usable; every other error ends it (see
// `endsConnection`), because the frame boundaries can no longer be trusted.
Status checkRequest(const Request &request, std::uint32_t mapSize);
bool endsConnection(Status status);

} // namespace simlink
