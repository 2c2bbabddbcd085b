// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkServer.h"

#include "LinkSession.h"

#include <QFileInfo>
#include <QLocalSocket>

#include <algorithm>

namespace {

constexpr int ProbeTimeoutMs = 300;

bool someoneServes(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(ProbeTimeoutMs);
}

} // namespace

LinkServer::LinkServer(const MapAccess &map, QObject *parent)
    : QObject(parent)
    , m_map(map)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &LinkServer::acceptConnections);
}

LinkServer::~LinkServer()
{
    // Sessions are children and go with this object; the socket file goes with the
    // listening socket.
    m_server.close();
}

bool LinkServer::listen(const QString &path)
{
    // Listening replaces whatever file is at the path, so a live server is looked
    // for first rather than silently taken over.
    if (QFileInfo::exists(path)) {
        if (someoneServes(path)) {
            m_error = QStringLiteral("another simulator already serves %1").arg(path);
            return false;
        }
        QLocalServer::removeServer(path);
    }
    if (!m_server.listen(path)) {
        m_error = QStringLiteral("cannot serve %1: %2").arg(path, m_server.errorString());
        return false;
    }
    return true;
}

void LinkServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        if (m_sessions.size() >= MaxSessions) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *session = new LinkSession(socket, m_map, this);
        connect(session, &LinkSession::finished, this, &LinkServer::forget);
        m_sessions.push_back(session);
    }
}

void LinkServer::forget(LinkSession *session)
{
    m_sessions.erase(std::remove(m_sessions.begin(), m_sessions.end(), session), m_sessions.end());
    // Later, because the session may still be inside one of its own handlers.
    session->deleteLater();
}
