// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh user's world for running Navoria end to end: a private registry file,
// private sockets for the simulator stand-in, and the stand-in installed into a
// folder of its own, as the run command does once.

#include "StandInInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

class StandInWorld
{
public:
    // Call before any registry or window client is made: they read the
    // variables when they are created.
    StandInWorld()
    {
        const QByteArray tag = QByteArray::number(QCoreApplication::applicationPid());
        qputenv("NAVORIA_REGISTRY",
                QFile::encodeName(m_dir.filePath(QStringLiteral("registry.ini"))));
        qputenv("NAVORIA_SIM_LINK", "startup-" + tag);
        qputenv("NAVORIA_SIM_WINDOWS",
                QFile::encodeName(m_dir.filePath(QStringLiteral("sim-windows.socket"))));
    }
    ~StandInWorld() { stopSimulator(); }

    QString simulatorFolder() const { return m_dir.filePath(QStringLiteral("simulator")); }

    // fltsim98.exe --install <folder>, which also writes the registry entry.
    bool install(const QString &programFolder)
    {
        return installStandIn(programFolder + QStringLiteral("/fltsim98.exe"), simulatorFolder());
    }

    // Starts a program as Navoria does (detached) and remembers it to end it later.
    bool startDetached(const QString &program, const QString &folder)
    {
        return QProcess::startDetached(program, {}, folder, &m_simulatorPid);
    }

    // Asked to end, the stand-in removes its sockets and stops its modules.
    void stopSimulator()
    {
        if (m_simulatorPid <= 0)
            return;
        ::kill(static_cast<pid_t>(m_simulatorPid), SIGTERM);
        for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(m_simulatorPid), 0) == 0; ++i)
            QThread::msleep(50);
        m_simulatorPid = 0;
    }

    qint64 simulatorPid() const { return m_simulatorPid; }

private:
    QTemporaryDir m_dir;
    qint64 m_simulatorPid = 0;
};
