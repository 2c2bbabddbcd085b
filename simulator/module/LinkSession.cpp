// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkSession.h"

#include <QLocalSocket>

#include <cstring>

using simlink::Operation;
using simlink::Request;
using simlink::Status;

LinkSession::LinkSession(QLocalSocket *socket, const MapAccess &map, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_map(map)
{
    m_socket->setParent(this);
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(StalledFrameMs);
    connect(&m_stallTimer, &QTimer::timeout, this, &LinkSession::closeConnection);
    connect(m_socket, &QLocalSocket::readyRead, this, &LinkSession::takeIncoming);
    connect(m_socket, &QLocalSocket::disconnected, this, &LinkSession::finish);
}

void LinkSession::takeIncoming()
{
    if (m_closing)
        return;
    m_pending.append(m_socket->readAll());
    while (serveOneFrame()) {
    }
    if (m_closing)
        return;
    m_socket->flush();
    if (m_socket->bytesToWrite() > MaxUnreadReplies) {
        closeConnection();
        return;
    }
    if (m_pending.isEmpty())
        m_stallTimer.stop();
    else if (!m_stallTimer.isActive())
        m_stallTimer.start();
}

bool LinkSession::serveOneFrame()
{
    if (m_closing || m_pending.size() < qsizetype(simlink::HeaderSize))
        return false;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(m_pending.constData());
    const Request request = simlink::decodeRequest(bytes);
    const Status status = simlink::checkRequest(request, m_map.size);
    if (simlink::endsConnection(status)) {
        reply(request, status, 0);
        closeConnection();
        return false;
    }
    // The length is checked before it sizes anything, so a frame is never larger
    // than one header and MaxTransfer bytes.
    const qsizetype payload = request.operation == Operation::Write ? request.length : 0;
    const qsizetype frame = qsizetype(simlink::HeaderSize) + payload;
    if (m_pending.size() < frame)
        return false;
    if (status == Status::OutOfRange)
        reply(request, status, 0);
    else
        serve(request, m_pending.constData() + simlink::HeaderSize);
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
    QByteArray frame(reinterpret_cast<const char *>(header.data()), qsizetype(header.size()));
    if (length > 0)
        frame.append(reinterpret_cast<const char *>(data), length);
    m_socket->write(frame);
}

void LinkSession::closeConnection()
{
    m_closing = true;
    m_stallTimer.stop();
    m_pending.clear();
    // Replies already queued (an error reply in particular) still go out first.
    m_socket->disconnectFromServer();
    if (m_socket->state() == QLocalSocket::UnconnectedState)
        finish();
}

void LinkSession::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(this);
}
