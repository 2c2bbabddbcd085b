// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One Navoria per user. Two copies would fight over the simulator and over the
// location store, so a second start asks the running copy to come forward and
// ends. The first copy holds a lock file and listens on a local socket, both in
// the user's private runtime folder.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // folder: where the lock and the socket live (the user's runtime folder).
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim
    {
        First,     // this is the only copy: it now answers later starts
        Forwarded, // another copy runs and was asked to come forward
        Failed     // neither: the reason is in error()
    };
    Claim claim();
    QString error() const { return m_error; }

    // Called in the first copy each time a later start asks it to come forward.
    std::function<void()> comeForward;

    // The user's private runtime folder, where the program keeps its lock.
    static QString runtimeFolder();

private:
    bool askRunningCopy();
    void answer();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    QString m_error;
};
