// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowService.h"

#include "PeerCheck.h"
#include "PublishedWindows.h"
#include "SimWindowsProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

using platform::simwindows::MaxMessageBytes;

// Serves window questions on a local socket, one JSON object per line each way. listen checks the
// folder and whatever already stands at the endpoint before it binds; from then on new connections
// go through acceptClients, which turns away other users and clients beyond the limit, and their
// lines go to answerClient, which passes them to PublishedWindows. It all runs from the event loop
// of the service's thread, so a request is carried out in full before the next is read.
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

namespace {

// The folder must be ours alone: anyone else who can write there could put a
// socket of their own in our socket's place.
QString privateFolderProblem(const QString &folder)
{
    // lstat does not follow links, so a symbolic link to a folder is refused as not being a
    // folder.
    struct stat info = {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("cannot find the folder %1").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(folder);
    // Any right for group or others refuses the folder: mode 0750 leaves 050 under this mask,
    // while 0700 leaves 0.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("the folder %1 is open to other users").arg(folder);
    return {};
}

enum class Leftover
{
    Nothing,
    OurSocket,
    SomethingElse
};

// A link is judged as itself here too, so one that points to a socket of ours counts as something
// else.
Leftover leftoverAt(const QString &endpoint)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(endpoint).constData(), &info) != 0)
        return Leftover::Nothing;
    return S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid() ? Leftover::OurSocket
                                                                : Leftover::SomethingElse;
}

} // namespace

bool WindowService::listen(const QString &endpoint, QString *error)
{
    const QString folder = QFileInfo(endpoint).absolutePath();
    // Only a folder made here gets its rights set. One that exists is never changed, just checked
    // below, as the new one is too.
    if (!QFileInfo::exists(folder) &&
        (!QDir().mkpath(folder) ||
         !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
        *error = QStringLiteral("cannot make the folder %1 for the window socket").arg(folder);
        return false;
    }
    if (const QString problem = privateFolderProblem(folder); !problem.isEmpty()) {
        *error = QStringLiteral("cannot serve windows at %1: %2").arg(endpoint, problem);
        return false;
    }
    switch (leftoverAt(endpoint)) {
    case Leftover::Nothing:
        break;
    case Leftover::SomethingElse:
        *error = QStringLiteral("cannot serve windows at %1: something other than a socket of "
                                "ours is there, and it is left alone")
                     .arg(endpoint);
        return false;
    case Leftover::OurSocket: {
        // A socket file outlives the process that bound it, so only connecting tells a live one
        // from a leftover. Removing it without asking would cut a running simulator off from new
        // clients.
        QLocalSocket probe;
        probe.connectToServer(endpoint);
        if (probe.waitForConnected(200)) {
            *error =
                QStringLiteral("another simulator already serves its windows at %1").arg(endpoint);
            return false;
        }
        // Nobody answers there: a socket left by a simulator that ended.
        QLocalServer::removeServer(endpoint);
        break;
    }
    }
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
        // Accepted sockets are children of the server, and this one is already among them: with 16
        // clients held, the next makes 17 and is turned away.
        const auto clients = m_server->findChildren<QLocalSocket *>();
        if (clients.size() > MaxClients || !PeerCheck::isSameUser(client->socketDescriptor())) {
            client->abort();
            // The disconnected signal is not yet tied to deleteLater for this client, so it has to
            // be deleted here.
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
        // A line longer than the limit comes back cut, without its newline, and ends the
        // connection.
        const QByteArray line = client->readLine(MaxMessageBytes);
        if (!line.endsWith('\n')) {
            client->abort();
            return;
        }
        // Text that is not a JSON object becomes an empty request, which still gets an answer, so
        // questions and answers stay in step.
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        client->write(QJsonDocument(m_windows.answer(request)).toJson(QJsonDocument::Compact) +
                      '\n');
        // A client that asks without reading the answers would make them pile up here.
        if (client->bytesToWrite() > MaxUnreadAnswerBytes) {
            client->abort();
            return;
        }
        // A command may have closed the window the client asked about, or the
        // client may have gone meanwhile.
        if (client->state() != QLocalSocket::ConnectedState)
            return;
    }
    // What is left is an unfinished line; without this check a client that never sends a newline
    // could make the buffer grow without end.
    if (client->bytesAvailable() > MaxMessageBytes)
        client->abort();
}
