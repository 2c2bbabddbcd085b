// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the FlightGear bridge without its window: the mirror of the
// variable map fed from FlightGear's output, the property client its writes go
// to, and the modules of the installation serving the mirror. The modules run
// only while FlightGear is there, so the link answers "not working" while it is
// away and works again when it is back.

#include "FgFeed.h"
#include "FgLanding.h"
#include "FgMirror.h"
#include "FgProperties.h"
#include "FgPropertyTable.h"
#include "FgRunways.h"
#include "FgWriter.h"
#include "Installation.h"
#include "ModuleInterface.h"
#include "ModuleLoader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

class SimLog;

namespace fg {

class BridgeSession : public QObject
{
    Q_OBJECT

public:
    // FlightGear counts as gone when no packet came for GoneAfterMs and its
    // property interface is not connected, or when no packet at all came for
    // StaleAfterMs (a FlightGear that is stopped or hung keeps its connection).
    static constexpr int GoneAfterMs = 2000;
    static constexpr int StaleAfterMs = 3000;
    static constexpr int SuperviseIntervalMs = 250;
    static constexpr int PlacementGatherMs = 50;
    // After a move on the ground that stopped the engine: the start begins this long
    // after the move (FlightGear resets the aircraft meanwhile), and ends once the
    // engine runs, or after EngineStartGiveUpMs of FlightGear running unpaused; a
    // start a pause caught is made again once FlightGear runs.
    static constexpr int EngineStartDelayMs = 1000;
    static constexpr int EngineStartGiveUpMs = 60000;
    // The c172p takes its fuel from the primer for 5 s after the starter is let go
    // (while cold): the throttles clients set are set again only after this.
    static constexpr int EngineSettleMs = 6000;

    BridgeSession(const Installation &installation, SimLog &log, const QString &aircraft,
                  QObject *parent = nullptr);
    ~BridgeSession() override;

    // Receives FlightGear's output on 127.0.0.1:genericPort and connects to its
    // property interface on 127.0.0.1:propsPort. False when the output cannot be
    // received, with the reason in error.
    bool start(quint16 genericPort, quint16 propsPort, QString *error);
    // Where the modules serve the link once FlightGear is there.
    void setLinkEndpoint(const QString &endpoint);
    // Starts reading the runways of FlightGear's airport data in file in the
    // background, for the landing; an empty name reads none.
    void readAirports(const QString &file) { m_runways.read(file); }
    const FgLanding &landing() const { return m_landing; }

    bool linkServed() const { return m_served; }
    const FgMirror &mirror() const { return m_mirror; }
    FgFeed &feed() { return m_feed; }
    FgProperties &properties() { return m_properties; }
    const FgPropertyTable &table() const { return m_table; }
    QStringList startedModules() const { return m_modules.started(); }

    // The speed dialog's OK: the aircraft's true airspeed (0 stops it).
    void setAirspeed(double knots);
    // Freezes or releases FlightGear.
    void setPaused(bool paused);

signals:
    void linkChanged(bool served);
    void aircraftChanged(const QString &aircraft);

private:
    static void takeWritten(void *context, unsigned int offset, unsigned int length);
    void written(quint32 offset, quint32 length);
    void send(const std::vector<PropertySet> &sets);
    void supervise();
    // The Modules folder's files with their sizes and times, to see it change.
    QString modulesListing() const;
    void useAircraft(const QString &aircraft);
    void sendPlacement(const std::vector<PropertySet> &sets);
    void awaitEngineStart();
    void followEngineStart();
    void followLanding();

    Installation m_installation;
    SimLog &m_log;
    FgPropertyTable m_table;
    FgMirror m_mirror;
    FgFeed m_feed;
    FgProperties m_properties;
    FgWriter m_writer;
    FgRunways m_runways;
    FgLanding m_landing;
    QTimer m_supervisor;
    // Gathers the latitude and longitude a client writes one after the other into one move.
    QTimer m_placement;
    QTimer m_engineStart;
    QElapsedTimer m_engineStarting;
    QElapsedTimer m_starterReleased;
    bool m_startAfterPause = false;
    // Started by someone else: the run script or the pilot (awaitEngineStart).
    bool m_engineStartedElsewhere = false;
    QByteArray m_linkEndpoint;
    FsModuleHost m_host{};
    ModuleLoader m_modules;
    bool m_served = false;
    bool m_wasServed = false;
    // The listing of the Modules folder when no module would start.
    std::optional<QString> m_failedModules;
};

} // namespace fg
