// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using simlink::Operation;
using simlink::Request;
using simlink::Status;

namespace {

// Enough for several whole frames at once; more waits for the next notification.
constexpr qsizetype ReadChunk = 16384;

// An interrupted call counts as blocked as well: it moved no bytes, so leaving the work for the
// next notification loses nothing.
bool wouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

} // namespace

LinkSession::LinkSession(int descriptor, const MapAccess &map, QObject *parent)
    : QObject(parent)
    , m_descriptor(descriptor)
    , m_map(map)
    , m_readable(descriptor, QSocketNotifier::Read)
    , m_writable(descriptor, QSocketNotifier::Write)
{
    // A socket with room in its buffer is always writable, so this notifier would fire without
    // pause; sendOutgoing enables it only while bytes are left over.
    m_writable.setEnabled(false);
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(StalledFrameMs);
    connect(&m_stallTimer, &QTimer::timeout, this, &LinkSession::closeConnection);
    connect(&m_readable, &QSocketNotifier::activated, this, &LinkSession::takeIncoming);
    connect(&m_writable, &QSocketNotifier::activated, this, &LinkSession::sendOutgoing);
}

LinkSession::~LinkSession()
{
    // Both notifiers stop watching before the descriptor is closed, since its number may be reused
    // at once.
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    ::close(m_descriptor);
}

void LinkSession::takeIncoming()
{
    const qsizetype had = m_pending.size();
    // The read lands directly behind an unfinished frame, and the buffer is then cut to what
    // arrived: 7 bytes kept and 20 read leave 27.
    m_pending.resize(had + ReadChunk);
    const ssize_t got = ::read(m_descriptor, m_pending.data() + had, ReadChunk);
    m_pending.resize(had + (got > 0 ? got : 0));
    // Zero bytes means the client has closed its end; an error other than "try later" ends the
    // session the same way.
    if (got == 0 || (got < 0 && !wouldBlock())) {
        closeConnection();
        return;
    }
    while (serveOneFrame()) {
    }
    // serveOneFrame returns false both for an incomplete frame and for a closed session, so the
    // flag has to tell them apart.
    if (m_closed)
        return;
    // Replies to all frames of this chunk were queued first and go out together.
    sendOutgoing();
    if (m_closed)
        return;
    // The timer is not restarted while it runs, so a client trickling single bytes of one frame
    // gains no extra time.
    if (m_pending.isEmpty())
        m_stallTimer.stop();
    else if (!m_stallTimer.isActive())
        m_stallTimer.start();
}

void LinkSession::sendOutgoing()
{
    while (!m_outgoing.isEmpty()) {
        const ssize_t sent =
            ::send(m_descriptor, m_outgoing.constData(), size_t(m_outgoing.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            m_outgoing.remove(0, sent);
        } else if (sent < 0 && wouldBlock()) {
            break;
        } else {
            closeConnection();
            return;
        }
    }
    // Measured after the loop, so only bytes the socket would not take count against the client.
    if (m_outgoing.size() > MaxUnreadReplies) {
        closeConnection();
        return;
    }
    m_writable.setEnabled(!m_outgoing.isEmpty());
}

bool LinkSession::serveOneFrame()
{
    if (m_closed || m_pending.size() < qsizetype(simlink::HeaderSize))
        return false;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(m_pending.constData());
    const Request request = simlink::decodeRequest(bytes);
    const Status status = simlink::checkRequest(request, m_map.size);
    // These statuses leave no reliable frame length, so the start of a next frame could not be
    // found.
    if (simlink::endsConnection(status)) {
        reply(request, status, 0);
        closeConnection();
        return false;
    }
    // The length is checked before it sizes anything, so a frame is never larger
    // than one header and MaxTransfer bytes.
    const qsizetype payload = request.operation == Operation::Write ? request.length : 0;
    // A read's length counts bytes of the reply, so its request is the header alone; a write of 8
    // bytes needs the header plus 8.
    const qsizetype frame = qsizetype(simlink::HeaderSize) + payload;
    if (m_pending.size() < frame)
        return false;
    // A refused write gets here only once its payload has arrived, so the removal below takes the
    // payload along with the header.
    if (status == Status::OutOfRange)
        reply(request, status, 0);
    else
        serve(request, m_pending.constData() + simlink::HeaderSize);
    // The payload pointer given to serve points into m_pending, so the frame may be removed only
    // afterwards.
    m_pending.remove(0, frame);
    // A frame completed by this chunk restarts the clock for the next one.
    m_stallTimer.stop();
    return true;
}

void LinkSession::serve(const Request &request, const char *payload)
{
    switch (request.operation) {
    case Operation::Hello:
        reply(request, Status::Ok, simlink::SimulatorWorking);
        return;
    case Operation::Read:
        reply(request, Status::Ok, m_map.size, m_map.map + request.offset, request.length);
        return;
    case Operation::Write:
        std::memcpy(m_map.map + request.offset, payload, request.length);
        // The host is told after the bytes are in the map and before the reply is queued, so an
        // answered write has already been announced.
        if (m_map.written)
            m_map.written(m_map.context, request.offset, request.length);
        reply(request, Status::Ok, m_map.size);
        return;
    }
}

void LinkSession::reply(const Request &request, Status status, std::uint32_t value,
                        const unsigned char *data, std::uint32_t length)
{
    simlink::Reply answer;
    answer.status = status;
    answer.sequence = request.sequence;
    answer.value = value;
    answer.length = length;
    const simlink::Header header = simlink::encodeReply(answer);
    m_outgoing.append(reinterpret_cast<const char *>(header.data()), qsizetype(header.size()));
    if (length > 0)
        m_outgoing.append(reinterpret_cast<const char *>(data), length);
}

void LinkSession::closeConnection()
{
    if (m_closed)
        return;
    // An error reply goes out if the socket takes it now; the client is told
    // either way, by the reply or by the close.
    if (!m_outgoing.isEmpty())
        ::send(m_descriptor, m_outgoing.constData(), size_t(m_outgoing.size()),
               MSG_NOSIGNAL | MSG_DONTWAIT);
    // Set before the signal, so that a second call returns early and finished is emitted once.
    m_closed = true;
    m_stallTimer.stop();
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    ::shutdown(m_descriptor, SHUT_RDWR);
    // LinkServer::forget answers this with deleteLater, so the callers up the stack can still read
    // m_closed.
    emit finished(this);
}
