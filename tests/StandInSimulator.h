// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator stand-in for end-to-end tests: installed into a temporary
// folder with its own registry file, started headless in flight with private
// sockets, and ended cleanly (asked to end, it removes its sockets).

#include "StandInInstall.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QtDebug>
#include <QTemporaryDir>

#include <signal.h>

class StandInSimulator
{
public:
    // The link socket's name is private to this test process, so a simulator the
    // user runs is left alone; vanelink reads the same variable.
    StandInSimulator()
    {
        qputenv("NAVORIA_SIM_LINK",
                QByteArray("endtoend-") + QByteArray::number(QCoreApplication::applicationPid()));
        qputenv("NAVORIA_REGISTRY", m_dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
    }

    ~StandInSimulator() { stop(); }

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString windowsEndpoint() const { return m_windowsEndpoint; }
    // Shows the simulator's window on the X server (for pictures) instead of running headless.
    void showWindow() { m_windowShown = true; }

    // Lays out an installation folder; with module, FS6IPC.dll goes into Modules/.
    QString install(const QString &name, const QString &module = {})
    {
        const QString folder = m_dir.filePath(name);
        installStandIn(QStringLiteral(SIM_PROGRAM), folder, environment());
        if (!module.isEmpty() &&
            !QFile::copy(module, folder + QStringLiteral("/Modules/FS6IPC.dll")))
            qWarning() << "the module could not be copied into" << folder;
        return folder;
    }

    // Starts the installed simulator in flight at the given altitude, or parked
    // where its situation puts the aircraft for an altitude of 0. Further
    // command-line options (test hooks of the stand-in) go in extra.
    bool start(const QString &folder, int altitudeFeet = 3000, int timeAcceleration = 8,
               const QStringList &extra = {})
    {
        // Beside the installation, in the temporary folder that is ours alone.
        m_windowsEndpoint = folder + QStringLiteral("-windows.socket");
        m_simulator.setProcessEnvironment(environment());
        m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--folder"),
                              folder,
                              QStringLiteral("--time-acceleration"),
                              QString::number(timeAcceleration),
                              QStringLiteral("--windows-endpoint"),
                              m_windowsEndpoint};
        if (altitudeFeet > 0)
            arguments << QStringLiteral("--in-flight") << QString::number(altitudeFeet);
        m_simulator.start(folder + QStringLiteral("/fltsim98.exe"), arguments + extra);
        return m_simulator.waitForStarted(10000);
    }

    // Sends a signal to the running simulator (SIGSTOP and SIGCONT stop and
    // continue it, as a debugger or an overloaded machine would).
    bool signal(int number)
    {
        const qint64 pid = m_simulator.processId();
        return pid > 0 && ::kill(pid_t(pid), number) == 0;
    }

    void stop()
    {
        if (m_simulator.state() == QProcess::NotRunning)
            return;
        signal(SIGCONT); // a stopped simulator would not take the request to end
        m_simulator.terminate();
        if (!m_simulator.waitForFinished(10000)) {
            m_simulator.kill();
            m_simulator.waitForFinished(10000);
        }
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           m_windowShown ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        return environment;
    }

    QTemporaryDir m_dir;
    QProcess m_simulator;
    QString m_windowsEndpoint;
    bool m_windowShown = false;
};
