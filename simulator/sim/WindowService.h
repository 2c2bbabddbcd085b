// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's window socket: answers other programs' questions about its
// windows and carries out their commands, for the same user only.

#include <QObject>
#include <QString>

class PublishedWindows;
class QLocalServer;
class QLocalSocket;

class WindowService : public QObject
{
    Q_OBJECT

public:
    explicit WindowService(PublishedWindows &windows, QObject *parent = nullptr);

    // Serves on the socket at endpoint. False, with the reason in error, when it
    // cannot, for instance because another simulator already serves there.
    bool listen(const QString &endpoint, QString *error);

private:
    static constexpr int MaxClients = 16;

    void acceptClients();
    void answerClient(QLocalSocket *client);

    PublishedWindows &m_windows;
    QLocalServer *m_server;
};
