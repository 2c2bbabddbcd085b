// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One client connection of the link: takes request frames off the socket, checks
// each one against the map, and answers it on the simulator's thread.

#include "LinkProtocol.h"
#include "MapAccess.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// Works on the connected descriptor directly rather than through QLocalSocket:
// a request then costs one read and one write, which keeps a round trip short.
class LinkSession : public QObject
{
    Q_OBJECT
public:
    // A frame left half-sent longer than this is taken as a broken client.
    static constexpr int StalledFrameMs = 2000;
    // Replies a client leaves unread beyond this end its connection.
    static constexpr qsizetype MaxUnreadReplies = 1 << 20;

    // Takes over `descriptor`, a connected non-blocking stream socket.
    LinkSession(int descriptor, const MapAccess &map, QObject *parent);
    ~LinkSession() override;

signals:
    void finished(LinkSession *session);

private:
    void takeIncoming();
    void sendOutgoing();
    // Serves the first complete frame in m_pending; false when none is complete
    // or the connection is being closed.
    bool serveOneFrame();
    void serve(const simlink::Request &request, const char *payload);
    void reply(const simlink::Request &request, simlink::Status status, std::uint32_t value,
               const unsigned char *data = nullptr, std::uint32_t length = 0);
    void closeConnection();

    int m_descriptor;
    MapAccess m_map;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    QByteArray m_pending;
    QByteArray m_outgoing;
    QTimer m_stallTimer;
    bool m_closed = false;
};
