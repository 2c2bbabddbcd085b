// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowService.h"

#include "PeerCheck.h"
#include "PublishedWindows.h"
#include "SimWindowsProtocol.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

using platform::simwindows::MaxMessageBytes;

WindowService::WindowService(PublishedWindows &windows, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_server(new QLocalServer(this))
{
    // The socket file is made for this user alone before it gets its name.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxClients);
    connect(m_server, &QLocalServer::newConnection, this, &WindowService::acceptClients);
}

bool WindowService::listen(const QString &endpoint, QString *error)
{
    QLocalSocket probe;
    probe.connectToServer(endpoint);
    if (probe.waitForConnected(200)) {
        *error = QStringLiteral("another simulator already serves its windows at %1").arg(endpoint);
        return false;
    }
    // Nobody answers there: what is left is a socket of a simulator that ended.
    QLocalServer::removeServer(endpoint);
    QDir().mkpath(QFileInfo(endpoint).absolutePath());
    if (!m_server->listen(endpoint)) {
        *error =
            QStringLiteral("cannot serve windows at %1: %2").arg(endpoint, m_server->errorString());
        return false;
    }
    return true;
}

void WindowService::acceptClients()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        const auto clients = m_server->findChildren<QLocalSocket *>();
        if (clients.size() > MaxClients || !PeerCheck::isSameUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        connect(client, &QLocalSocket::readyRead, this, [this, client] { answerClient(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    }
}

void WindowService::answerClient(QLocalSocket *client)
{
    while (client->canReadLine()) {
        const QByteArray line = client->readLine(MaxMessageBytes);
        if (!line.endsWith('\n')) {
            client->abort();
            return;
        }
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        client->write(QJsonDocument(m_windows.answer(request)).toJson(QJsonDocument::Compact) +
                      '\n');
        // A command may have closed the window the client asked about, or the
        // client may have gone meanwhile.
        if (client->state() != QLocalSocket::ConnectedState)
            return;
    }
    if (client->bytesAvailable() > MaxMessageBytes)
        client->abort();
}
