// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkClient.h"

#include "LinkEndpoint.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

using simlink::Operation;
using simlink::Status;

// Destroying the client ends any open connection; close() does nothing to a socket that was never
// opened.
LinkClient::~LinkClient()
{
    close();
}

bool LinkClient::hello()
{
    Exchange exchange;
    exchange.request.operation = Operation::Hello;
    // A false from transact() has already put its reason in m_problem, so only the case of a
    // well-formed answer with another value needs words here.
    if (!transact(exchange))
        return false;
    if (exchange.answer == simlink::SimulatorWorking)
        return true;
    m_problem = "the simulator side of the link at " + m_endpointPath + " says it is not working";
    return false;
}

// offset and length go into the request as given. length must not exceed simlink::MaxTransfer,
// which sizes the buffers in attempt(). destination is filled only once the whole reply has
// arrived, so a failed read leaves it unchanged.
bool LinkClient::read(std::uint32_t offset, void *destination, std::uint32_t length)
{
    Exchange exchange;
    exchange.request.operation = Operation::Read;
    exchange.request.offset = offset;
    exchange.request.length = length;
    exchange.destination = destination;
    return transact(exchange);
}

bool LinkClient::write(std::uint32_t offset, const void *source, std::uint32_t length)
{
    Exchange exchange;
    exchange.request.operation = Operation::Write;
    exchange.request.offset = offset;
    exchange.request.length = length;
    exchange.payload = source;
    return transact(exchange);
}

// Also drops a pending hello, since its reply could only have come over this connection. m_silent
// stays as it is, because fail() closes after a time-out too and the silence must outlive that.
// m_sequence keeps counting across connections.
void LinkClient::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_probeSequence = 0;
    m_probeReceived = 0;
}

void LinkClient::stop()
{
    // Without clearing m_silent, the first call after a deliberate stop would still be held back
    // until a hello had been answered.
    close();
    m_silent = false;
}

bool LinkClient::transact(Exchange &exchange)
{
    // A call is never sent to a silent simulator: a write it took up later, when it
    // runs again, would arrive after its caller had been told it failed.
    if (m_silent && !answeredAgain()) {
        // This replaces whatever connectBy() may have written while sending the hello, so the
        // caller gets one steady reason for as long as the silence lasts.
        m_problem = "the simulator has not answered since a call to it ran out of time "
                    "(it may be stopped or too busy)";
        return false;
    }
    // explain() takes a non-empty m_problem as a reason given during this call, so the text of an
    // earlier call has to go first.
    m_problem.clear();
    const Clock::time_point deadline = Clock::now() + CallTimeout;
    // Must be taken before attempt(), which may open a connection itself. A fresh connection that
    // the module closes at once is not retried.
    const bool reused = m_socket >= 0;
    Outcome outcome = attempt(exchange, deadline);
    // A connection kept from an earlier call may belong to a simulator that has
    // since restarted; one fresh connection within the same deadline recovers that
    // without the caller noticing. Repeating a read or write is harmless.
    if (outcome == Outcome::PeerGone && reused)
        outcome = attempt(exchange, deadline);
    // Refused or gone answers at once; only running out of time means silence.
    if (outcome == Outcome::Failed && Clock::now() >= deadline)
        m_silent = true;
    explain(outcome);
    return outcome == Outcome::Done;
}

void LinkClient::explain(Outcome outcome)
{
    // connectBy() knows the exact cause of its failures and writes it itself; that text is kept.
    if (outcome == Outcome::Done || !m_problem.empty())
        return;
    // transact() gets past its gate only with m_silent false, so a true value here means that this
    // very call ran out of time.
    if (m_silent)
        m_problem = "the simulator did not answer within " + std::to_string(CallTimeout.count()) +
                    " ms (it may be stopped or too busy)";
    else if (outcome == Outcome::PeerGone)
        m_problem = "the simulator closed the link at " + m_endpointPath +
                    " at once (it serves only programs of the user it runs as)";
    else if (outcome == Outcome::Refused)
        m_problem = "the simulator side refused the request";
    else
        m_problem = "the simulator's reply did not follow the link's protocol";
}

// Usually takes two calls: the first sends the hello and finds no reply yet, a later one picks the
// reply up. What has arrived stays in m_probeReply between calls, so a reply may even come in
// pieces.
bool LinkClient::answeredAgain()
{
    if (m_probeSequence == 0 && !sendProbe())
        return false;
    while (m_probeReceived < m_probeReply.size()) {
        // MSG_DONTWAIT and a length of just what is missing keep this from waiting and from
        // reading past the hello's reply.
        const ssize_t got = ::recv(m_socket, m_probeReply.data() + m_probeReceived,
                                   m_probeReply.size() - m_probeReceived, MSG_DONTWAIT);
        if (got > 0) {
            m_probeReceived += std::size_t(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing yet keeps the hello pending; a closed or broken connection
            // is replaced by the next call.
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                close();
            return false;
        }
    }
    const simlink::Reply reply = simlink::decodeReply(m_probeReply.data());
    // Every field has to fit, the sequence number included; a simulator that answers but reports
    // itself not working stays silent for the caller.
    const bool working = reply.magic == simlink::FrameMagic &&
                         reply.version == simlink::ProtocolVersion &&
                         reply.sequence == m_probeSequence && reply.status == Status::Ok &&
                         reply.length == 0 && reply.value == simlink::SimulatorWorking;
    // The hello is settled either way. Left non-zero, the number would make a later silence wait
    // for a reply that has already been used up.
    m_probeSequence = 0;
    m_probeReceived = 0;
    if (!working) {
        close();
        return false;
    }
    m_silent = false;
    return true;
}

// Silence begins with the connection closed, as each way to Outcome::Failed closes it, so the
// first hello goes out on a new connection where no late reply to an older request can turn up.
bool LinkClient::sendProbe()
{
    // Connecting to a local socket does not wait for the server to accept, so a
    // zero deadline only turns away one whose queue is full.
    if (m_socket < 0 && !connectBy(Clock::now()))
        return false;
    simlink::Request hello;
    hello.operation = Operation::Hello;
    hello.sequence = ++m_sequence;
    // The unsigned counter wraps from 0xFFFFFFFF to 0; taking the next number gives 1.
    if (hello.sequence == 0) // 0 marks "no hello pending"
        hello.sequence = ++m_sequence;
    const simlink::Header header = simlink::encodeRequest(hello);
    const ssize_t sent = ::send(m_socket, header.data(), header.size(), MSG_NOSIGNAL);
    // A partly sent header would leave the module waiting for the rest, so a short send counts as
    // a failure and the connection is given up.
    if (sent != ssize_t(header.size())) {
        close();
        return false;
    }
    m_probeSequence = hello.sequence;
    m_probeReceived = 0;
    return true;
}

// One try on one connection: send the frame, read the header, check it, then take the data. It
// opens a connection only if none is open, which is how the second try in transact() gets a new
// one after fail() has closed the old.
LinkClient::Outcome LinkClient::attempt(Exchange &exchange, Clock::time_point deadline)
{
    if (m_socket < 0 && !connectBy(deadline))
        return Outcome::Failed;

    simlink::Request &request = exchange.request;
    // Each try gets its own number, a repeated one included, so that a reply can be matched to
    // exactly one request.
    request.sequence = ++m_sequence;
    std::array<std::uint8_t, simlink::HeaderSize + simlink::MaxTransfer> frame;
    const simlink::Header header = simlink::encodeRequest(request);
    std::memcpy(frame.data(), header.data(), header.size());
    std::size_t size = header.size();
    if (request.operation == Operation::Write) {
        std::memcpy(frame.data() + size, exchange.payload, request.length);
        size += request.length;
    }
    if (const Outcome sent = sendAll(frame.data(), size, deadline); sent != Outcome::Done)
        return sent;

    // The module sends exactly one reply per request, so reading as far as the
    // longest reply this request can get never takes bytes of a later one.
    const std::uint32_t expected = request.operation == Operation::Read ? request.length : 0;
    std::array<std::uint8_t, simlink::HeaderSize + simlink::MaxTransfer> incoming;
    // For a 4-byte read this is HeaderSize + 4: the first receive needs only the header but may
    // bring the data along, and then the second one below has nothing left to wait for.
    const std::size_t room = simlink::HeaderSize + expected;
    std::size_t received = 0;
    if (const Outcome got =
            receiveAtLeast(incoming.data(), simlink::HeaderSize, room, received, deadline);
        got != Outcome::Done)
        return got;
    const simlink::Reply reply = simlink::decodeReply(incoming.data());
    const bool ours = reply.magic == simlink::FrameMagic &&
                      reply.version == simlink::ProtocolVersion &&
                      reply.sequence == request.sequence;
    if (!ours)
        return fail(Outcome::Failed);
    if (reply.status != Status::Ok) {
        // The connection is kept only if the refusal was a bare header and its status does not end
        // the connection. Extra bytes would otherwise be read as the start of the next reply.
        if (reply.length != 0 || received != simlink::HeaderSize ||
            simlink::endsConnection(reply.status))
            return fail(Outcome::Refused);
        return Outcome::Refused;
    }
    // A write or hello expects 0 bytes of data. With any other length the end of this reply, and
    // so the start of the next, would be unknown.
    if (reply.length != expected)
        return fail(Outcome::Failed);
    if (expected > 0) {
        if (const Outcome got = receiveAtLeast(incoming.data(), room, room, received, deadline);
            got != Outcome::Done)
            return got;
        std::memcpy(exchange.destination, incoming.data() + simlink::HeaderSize, expected);
    }
    exchange.answer = reply.value;
    return Outcome::Done;
}

bool LinkClient::connectBy(Clock::time_point deadline)
{
    // Resolved for each new connection, so a changed endpoint is picked up on the next connect.
    const simlink::Endpoint endpoint = simlink::resolveEndpoint(false);
    if (!endpoint.ok()) {
        m_problem = "the link's socket cannot be used: " + endpoint.error;
        return false;
    }
    m_endpointPath = endpoint.path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, endpoint.path.c_str(), endpoint.path.size() + 1);

    // Non-blocking, so that the deadline is enforced by poll() in waitFor() and not by the socket
    // calls.
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0) {
        m_problem = std::string("no socket could be made: ") + std::strerror(errno);
        return false;
    }
    if (::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return true;
    int error = errno;
    if (error == EINPROGRESS) {
        if (!waitFor(POLLOUT, deadline)) {
            close();
            m_problem = "the link at " + endpoint.path +
                        " takes no connection (the simulator may "
                        "be stopped or too busy)";
            return false;
        }
        // Becoming writable only says that the connect has finished; SO_ERROR tells how, with 0
        // for success.
        socklen_t length = sizeof error;
        if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
    }
    if (error == 0)
        return true;
    close();
    m_problem = "the link at " + endpoint.path + " cannot be opened: " + std::strerror(error) +
                (error == ENOENT || error == ECONNREFUSED
                     ? " (the simulator does not serve it: was it started without FS6IPC.dll?)"
                     : "");
    return false;
}

// Sends all of data, in several pieces if the socket's buffer is full. Any failure closes the
// connection, as a half-sent frame cannot be followed by another.
LinkClient::Outcome LinkClient::sendAll(const std::uint8_t *data, std::size_t size,
                                        Clock::time_point deadline)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the default SIGPIPE
        // would end the whole calling program.
        const ssize_t sent = ::send(m_socket, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= std::size_t(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(POLLOUT, deadline))
                return fail(Outcome::Failed);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            return fail(Outcome::PeerGone);
        }
    }
    return Outcome::Done;
}

LinkClient::Outcome LinkClient::receiveAtLeast(std::uint8_t *buffer, std::size_t least,
                                               std::size_t room, std::size_t &received,
                                               Clock::time_point deadline)
{
    while (received < least) {
        // The reply cannot be there yet right after a request, so wait first.
        if (!waitFor(POLLIN, deadline))
            return fail(Outcome::Failed);
        const ssize_t got = ::recv(m_socket, buffer + received, room - received, 0);
        // Zero bytes mean that the other side has closed. EAGAIN or EINTR just leads back to
        // waitFor(), which still counts against the same deadline.
        if (got > 0)
            received += std::size_t(got);
        else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return fail(Outcome::PeerGone);
    }
    return Outcome::Done;
}

bool LinkClient::waitFor(short events, Clock::time_point deadline) const
{
    for (;;) {
        // Rounded up so that poll() does not return before the deadline: with 0.3 ms left it waits
        // 1 ms. Rounded down to 0, the call would fail just short of the deadline and transact()
        // would not see it as silence.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched{m_socket, events, 0};
        const int ready = ::poll(&watched, 1, int(left));
        // Also true for a hang-up or an error on the socket; the send, recv or SO_ERROR that
        // follows finds out which.
        if (ready > 0)
            return true;
        // After a signal the loop works out the remaining time anew, so interruptions do not
        // lengthen the wait.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// After a time-out or a reply that does not fit, the stream can no longer be
// trusted: a late reply must never be taken for the answer to a later request.
LinkClient::Outcome LinkClient::fail(Outcome outcome)
{
    close();
    return outcome;
}
