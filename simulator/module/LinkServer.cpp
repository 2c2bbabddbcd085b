// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkServer.h"

#include "LinkSession.h"

#include <QFileInfo>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int ProbeTimeoutMs = 300;

bool someoneServes(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(ProbeTimeoutMs);
}

// The socket's permissions already keep other users out; the peer's credentials
// are checked as well, so a socket file made reachable by mistake still is not.
bool peerIsThisUser(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

bool makeNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

LinkServer::LinkServer(const MapAccess &map, QObject *parent)
    : QLocalServer(parent)
    , m_map(map)
{
    setSocketOptions(QLocalServer::UserAccessOption);
}

LinkServer::~LinkServer()
{
    // Sessions are children and go with this object; the socket file goes here.
    close();
}

bool LinkServer::serve(const QString &path)
{
    // Listening replaces whatever file is at the path, so a live server is looked
    // for first rather than silently taken over.
    if (QFileInfo::exists(path)) {
        if (someoneServes(path)) {
            m_problem = QStringLiteral("another simulator already serves %1").arg(path);
            return false;
        }
        removeServer(path);
    }
    if (!listen(path)) {
        m_problem = QStringLiteral("cannot serve %1: %2").arg(path, errorString());
        return false;
    }
    return true;
}

void LinkServer::incomingConnection(quintptr socketDescriptor)
{
    const int descriptor = int(socketDescriptor);
    if (m_sessions.size() >= MaxSessions || !peerIsThisUser(descriptor) ||
        !makeNonBlocking(descriptor)) {
        ::close(descriptor);
        return;
    }
    auto *session = new LinkSession(descriptor, m_map, this);
    connect(session, &LinkSession::finished, this, &LinkServer::forget);
    m_sessions.push_back(session);
}

void LinkServer::forget(LinkSession *session)
{
    m_sessions.erase(std::remove(m_sessions.begin(), m_sessions.end(), session), m_sessions.end());
    // Later, because the session may still be inside one of its own handlers.
    session->deleteLater();
}
