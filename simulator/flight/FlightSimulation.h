// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stand-in simulator's core without windows: the variable map, the aircraft,
// the scenery and the flight model, advanced one fixed step at a time.

#include "AircraftTable.h"
#include "FlightStatus.h"
#include "Scenery.h"
#include "VariableMap.h"

#include <QString>

#include <memory>

class FlightModel;
class MagneticModel;

// Typical use by the simulator program:
//   FlightSimulation sim;
//   sim.loadScenery(folder + "Locations.mdb", &error);
//   sim.loadMagneticModel(folder);            // folder ends with a separator
//   sim.setAircraft(titleFromSituation);
//   sim.placeOnRunway(someRunwayIndex);       // or placeAt(...)
//   host.map = sim.map();  host.written = ... calls sim.written(offset, length)
//   QTimer every FlightSimulation::TickIntervalMs ms -> sim.tick()
// Everything runs on one thread; nothing here blocks or waits.
class FlightSimulation
{
public:
    // The model always advances in steps of 1/StepsPerSecond simulated seconds.
    static constexpr int StepsPerSecond = 40;
    static constexpr double StepSeconds = 1.0 / StepsPerSecond;
    // A timer at this interval calling tick() runs the simulation in real time
    // (at a time acceleration of 1).
    static constexpr int TickIntervalMs = 1000 / StepsPerSecond;

    FlightSimulation();
    ~FlightSimulation();
    FlightSimulation(const FlightSimulation &) = delete;
    FlightSimulation &operator=(const FlightSimulation &) = delete;

    // --- Set-up ---------------------------------------------------------------
    // Reads the airports and runways of a location store. False with a reason
    // when the store cannot be read; the simulation then has no scenery: the
    // ground lies at sea level and every spot counts as a runway.
    bool loadScenery(const QString &storePath, QString *error);
    // For tests and tools: use this scenery instead.
    void setScenery(const Scenery &scenery);
    const Scenery &scenery() const;
    // Loads programFolder + "model.dat" for the magnetic variation. Without a
    // model (missing or refused file) the variation is 0 everywhere.
    void loadMagneticModel(const QString &programFolder);

    // --- Aircraft -------------------------------------------------------------
    // Loads the aircraft with this title (see AircraftTable); false, with nothing
    // changed, for an unknown title. The aircraft keeps its position and is
    // brought to a standstill; its word at 0xB0C changes; the engine-selection
    // word selects all of its engines.
    bool setAircraft(const QString &title);
    const AircraftType &aircraft() const;

    // --- Placing the aircraft (menus, start-up) --------------------------------
    // On the ground at the runway's threshold, pointing along it, stopped,
    // parking brake set. Clears a crash.
    void placeOnRunway(int runwayIndex);
    // At a position (degrees), altitude (feet; on the ground when at or below
    // it) and true heading, stopped. Clears a crash.
    void placeAt(double latitude, double longitude, double altitudeFeet, double trueHeading);

    // --- Running ----------------------------------------------------------------
    // One step of StepSeconds simulated seconds. Pause freezes the model and the
    // clock; slew freezes the model but keeps the clock.
    void step();
    // What the program's timer calls: timeAcceleration() steps.
    void tick();
    // Runs whole steps covering this much simulated time (for tests).
    void runFor(double seconds);
    void setTimeAcceleration(int stepsPerTick); // 1 .. 256; others are clamped
    int timeAcceleration() const { return m_timeAcceleration; }

    // --- The variable map -------------------------------------------------------
    // The MapLayout::MapSize bytes the module serves. Call written() after a
    // client has written into them so the model takes the new values in.
    unsigned char *map();
    const VariableMap &variables() const { return m_map; }
    void written(quint32 offset, quint32 length);

    // --- The program's own controls ---------------------------------------------
    // The speed dialog: the airspeed becomes knots (negative counts as 0), so 0
    // stops the aircraft. Ignored while crashed.
    void setSpeed(double knots);
    void setPaused(bool paused);
    void setSlew(bool slewing);
    // With runways blocked, a ground roll on a runway faster than 40 knots crashes
    // while crash detection is on.
    void setRunwaysBlocked(bool blocked);
    // Sets the clock (seconds after midnight, wrapped into the day).
    void setClock(int secondsOfDay);

    // --- Read-out -----------------------------------------------------------------
    FlightStatus status() const;

private:
    void publish();
    // Runway headings and the variation under the aircraft after the scenery
    // or the magnetic model changed.
    void sceneryChanged();

    VariableMap m_map;
    std::unique_ptr<FlightModel> m_model;
    std::unique_ptr<MagneticModel> m_magnetic;
    Scenery m_scenery;
    int m_timeAcceleration = 1;
};
