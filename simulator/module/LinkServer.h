// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The module's listening side: owns the local socket that only this user can open
// and one session per connected client, all on the simulator's thread.

#include "MapAccess.h"

#include <QLocalServer>
#include <QString>

#include <vector>

class LinkSession;

class LinkServer : public QLocalServer
{
    Q_OBJECT
public:
    // Clients beyond this many at once are turned away, so a runaway client cannot
    // use up the simulator's descriptors.
    static constexpr std::size_t MaxSessions = 32;

    explicit LinkServer(const MapAccess &map, QObject *parent = nullptr);
    ~LinkServer() override;

    // Serves on `path`. Fails when another server answers there; a socket file
    // that nobody answers on is a leftover and is replaced.
    bool serve(const QString &path);
    QString problem() const { return m_problem; }

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private:
    void forget(LinkSession *session);

    MapAccess m_map;
    std::vector<LinkSession *> m_sessions;
    QString m_problem;
};
