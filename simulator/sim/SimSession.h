// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the simulator without its windows: the installation, the flight
// simulation stepped on a timer, the modules serving its variable map, and the
// aircraft choice recorded in the temporary situation file.

#include "FlightSimulation.h"
#include "Installation.h"
#include "ModuleInterface.h"
#include "ModuleLoader.h"

#include <QObject>
#include <QTimer>

class SimLog;

class SimSession : public QObject
{
    Q_OBJECT

public:
    // Where the aircraft waits when no runway is known near the home airport.
    static constexpr double HomeLatitude = 41.9786;
    static constexpr double HomeLongitude = -87.9048;

    SimSession(const Installation &installation, SimLog &log, QObject *parent = nullptr);
    ~SimSession() override;

    FlightSimulation &simulation() { return m_simulation; }
    const Installation &installation() const { return m_installation; }

    // Loads the scenery and magnetic model of the installation and the aircraft
    // of its situation, and puts the aircraft on a runway near home.
    void prepare();
    // Back on the runway near home, stopped.
    void resetFlight();
    // Starts the modules in the installation's Modules folder; they serve the
    // variable map at linkEndpoint.
    void startModules(const QString &linkEndpoint);
    QStringList startedModules() const { return m_modules.started(); }
    // Steps the simulation in real time times timeAcceleration.
    void run(int timeAcceleration);

    // Loads the aircraft and records it in the temporary situation file.
    // False for a title the simulator does not know.
    bool chooseAircraft(const QString &title);
    // On the ground at the start of the first runway of this airport.
    bool goToAirport(int locid);
    // Airborne at altitudeFeet on the present heading at cruise speed, with the
    // autopilot holding heading and altitude, the way a client would set it.
    void flyAt(double altitudeFeet);
    // Switches the autopilot's master switch, as a client would.
    void setAutopilot(bool on);

signals:
    void aircraftChanged(const QString &title);

private:
    static void takeWritten(void *context, unsigned int offset, unsigned int length);
    void writeWord(quint32 offset, qint32 value, int width);

    Installation m_installation;
    SimLog &m_log;
    FlightSimulation m_simulation;
    QTimer m_stepTimer;
    QByteArray m_linkEndpoint;
    FsModuleHost m_host{};
    ModuleLoader m_modules;
};
