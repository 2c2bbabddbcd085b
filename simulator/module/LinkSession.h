// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One client connection of the link: takes request frames off the socket, checks
// each one against the map, and answers it on the simulator's thread.

#include "LinkProtocol.h"
#include "MapAccess.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QLocalSocket;

class LinkSession : public QObject
{
    Q_OBJECT
public:
    // A frame left half-sent longer than this is taken as a broken client.
    static constexpr int StalledFrameMs = 2000;
    // Replies a client leaves unread beyond this end its connection.
    static constexpr qint64 MaxUnreadReplies = 1 << 20;

    LinkSession(QLocalSocket *socket, const MapAccess &map, QObject *parent);

signals:
    void finished(LinkSession *session);

private:
    void takeIncoming();
    // Serves the first complete frame in m_pending; false when none is complete
    // or the connection is being closed.
    bool serveOneFrame();
    void serve(const simlink::Request &request, const char *payload);
    void reply(const simlink::Request &request, simlink::Status status, std::uint32_t value,
               const unsigned char *data = nullptr, std::uint32_t length = 0);
    void closeConnection();
    void finish();

    QLocalSocket *m_socket;
    MapAccess m_map;
    QByteArray m_pending;
    QTimer m_stallTimer;
    bool m_closing = false;
    bool m_finished = false;
};
