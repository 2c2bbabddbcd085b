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

    // Serves on the socket at endpoint, in a folder that must be this user's alone
    // (made so when missing). A socket of ours that nobody serves any more is
    // replaced; anything else found there is left alone. False, with the reason in
    // error, when it cannot serve, for instance because another simulator does.
    bool listen(const QString &endpoint, QString *error);

    // A client that leaves more answers than this unread is disconnected.
    static constexpr qint64 MaxUnreadAnswerBytes = 1024 * 1024;

private:
    static constexpr int MaxClients = 16;

    void acceptClients();
    void answerClient(QLocalSocket *client);

    PublishedWindows &m_windows;
    QLocalServer *m_server;
};
