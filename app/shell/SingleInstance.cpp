// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray ComeForward = QByteArrayLiteral("come forward\n");

// The running copy may still be starting and not yet listening.
constexpr int AnswerWaitMs = 10000;

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(QDir(folder).filePath(QStringLiteral("navoria.lock")))
{
    // A lock left by a copy that crashed is taken over at once (its process
    // is gone); a live copy never holds it stale, however long it runs.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::runtimeFolder()
{
    // $XDG_RUNTIME_DIR, or a folder of the user's own that Qt makes private.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("The folder %1 cannot be made.").arg(m_folder);
        return Claim::Failed;
    }
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_error = QStringLiteral("The lock file in %1 cannot be written.")
                          .arg(QDir::toNativeSeparators(m_folder));
            return Claim::Failed;
        }
        if (askRunningCopy())
            return Claim::Forwarded;
        m_error = QStringLiteral("Navoria is already running, but does not answer.");
        return Claim::Failed;
    }
    // Holding the lock, any socket left here belongs to a copy that is gone.
    const QString socket = QDir(m_folder).filePath(QStringLiteral("navoria.socket"));
    QLocalServer::removeServer(socket);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socket)) {
        m_error = m_server->errorString();
        return Claim::Failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return Claim::First;
}

bool SingleInstance::askRunningCopy()
{
    const QString socket = QDir(m_folder).filePath(QStringLiteral("navoria.socket"));
    const QDeadlineTimer deadline(AnswerWaitMs);
    while (!deadline.hasExpired()) {
        QLocalSocket peer;
        peer.connectToServer(socket);
        if (peer.waitForConnected(1000)) {
            peer.write(ComeForward);
            // The running copy closes the connection once it has read the request.
            return peer.waitForBytesWritten(1000) &&
                   (peer.waitForDisconnected(2000) ||
                    peer.state() == QLocalSocket::UnconnectedState);
        }
        QThread::msleep(200);
    }
    return false;
}

void SingleInstance::answer()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (!peer->canReadLine())
                return;
            const bool asked = peer->readLine() == ComeForward;
            peer->disconnectFromServer();
            if (asked && comeForward)
                comeForward();
        });
    }
}
