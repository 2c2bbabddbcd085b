// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkProtocol.h"

namespace simlink {
namespace {

// Frames are packed byte by byte so the layout is the same on any host.
class Packer
{
public:
    // The header is held by reference, so `out` must outlive the packer; bytes go straight into
    // the array the encoder returns.
    explicit Packer(Header &out)
        : m_out(out)
    {}
    void put8(std::uint8_t v) { m_out[m_at++] = v; }
    void put16(std::uint16_t v)
    {
        // The low byte goes first: 0x4C56 is stored as 56 4C whatever the host's own byte order.
        put8(static_cast<std::uint8_t>(v));
        put8(static_cast<std::uint8_t>(v >> 8));
    }
    void put32(std::uint32_t v)
    {
        put16(static_cast<std::uint16_t>(v));
        put16(static_cast<std::uint16_t>(v >> 16));
    }

private:
    Header &m_out;
    // The next free index. A frame takes 2 + 1 + 1 + 4 + 4 + 4 = 16 bytes, exactly HeaderSize, so
    // a new field needs a larger header.
    std::size_t m_at = 0;
};

// Mirrors Packer. It gets a bare pointer with no length, so the caller must supply HeaderSize
// readable bytes.
class Unpacker
{
public:
    explicit Unpacker(const std::uint8_t *in)
        : m_in(in)
    {}
    std::uint8_t get8() { return m_in[m_at++]; }
    std::uint16_t get16()
    {
        // The low half is read in its own statement because C++ does not fix the order in which
        // the operands of `|` are evaluated.
        const std::uint16_t low = get8();
        return static_cast<std::uint16_t>(low | (get8() << 8));
    }
    std::uint32_t get32()
    {
        const std::uint32_t low = get16();
        return low | (static_cast<std::uint32_t>(get16()) << 16);
    }

private:
    const std::uint8_t *m_in;
    std::size_t m_at = 0;
};

} // namespace

Header encodeRequest(const Request &request)
{
    Header out{};
    Packer p(out);
    p.put16(request.magic);
    p.put8(request.version);
    p.put8(static_cast<std::uint8_t>(request.operation));
    p.put32(request.sequence);
    p.put32(request.offset);
    p.put32(request.length);
    return out;
}

Request decodeRequest(const std::uint8_t *header)
{
    Unpacker u(header);
    Request r;
    r.magic = u.get16();
    r.version = u.get8();
    // A byte that matches no enumerator survives the cast, which is what lets checkRequest answer
    // UnknownOperation.
    r.operation = static_cast<Operation>(u.get8());
    r.sequence = u.get32();
    r.offset = u.get32();
    r.length = u.get32();
    return r;
}

Header encodeReply(const Reply &reply)
{
    Header out{};
    Packer p(out);
    p.put16(reply.magic);
    p.put8(reply.version);
    p.put8(static_cast<std::uint8_t>(reply.status));
    p.put32(reply.sequence);
    p.put32(reply.value);
    p.put32(reply.length);
    return out;
}

Reply decodeReply(const std::uint8_t *header)
{
    Unpacker u(header);
    Reply r;
    r.magic = u.get16();
    r.version = u.get8();
    r.status = static_cast<Status>(u.get8());
    r.sequence = u.get32();
    r.value = u.get32();
    r.length = u.get32();
    return r;
}

// Magic and version are tested first, since the other fields only have a meaning once the layout
// is known.
Status checkRequest(const Request &request, std::uint32_t mapSize)
{
    if (request.magic != FrameMagic)
        return Status::BadMagic;
    if (request.version != ProtocolVersion)
        return Status::BadVersion;
    switch (request.operation) {
    case Operation::Hello:
        return request.offset == 0 && request.length == 0 ? Status::Ok : Status::BadLength;
    case Operation::Read:
    case Operation::Write:
        if (request.length == 0 || request.length > MaxTransfer)
            return Status::BadLength;
        // 64-bit sum: an offset near 2^32 must not wrap round into the map.
        if (std::uint64_t{request.offset} + request.length > mapSize)
            return Status::OutOfRange;
        // With a 65536-byte map, offset 65535 and length 1 still fit; length 2 gives OutOfRange.
        return Status::Ok;
    }
    return Status::UnknownOperation;
}

bool endsConnection(Status status)
{
    // An OutOfRange request has already passed the length check, so its payload size is known to
    // be 1 to 4096 bytes. BadLength gives no such bound and ends the connection.
    return status != Status::Ok && status != Status::OutOfRange;
}

} // namespace simlink
