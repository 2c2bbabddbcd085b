// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeSession.h"

#include "MapLayout.h"
#include "SimLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace fg {

BridgeSession::BridgeSession(const Installation &installation, SimLog &log, const QString &aircraft,
                             QObject *parent)
    : QObject(parent)
    , m_installation(installation)
    , m_log(log)
    , m_table(aircraft)
    , m_mirror(m_table)
    , m_feed(m_mirror)
    , m_writer(m_table)
    , m_landing(m_table, [this] { return m_runways.runways(); })
    , m_modules(log)
{
    connect(&m_feed, &FgFeed::packetTaken, this, &BridgeSession::supervise);
    connect(&m_runways, &FgRunways::report, this,
            [this](const QString &text) { m_log.report(text); });
    connect(&m_feed, &FgFeed::badPacket, this, [this](const QString &why) { m_log.report(why); });
    connect(&m_properties, &FgProperties::problem, this,
            [this](const QString &why) { m_log.report(why); });
    connect(&m_properties, &FgProperties::aircraftReported, this, &BridgeSession::useAircraft);
    connect(&m_properties, &FgProperties::connectedChanged, this, [this](bool connected) {
        m_log.report(connected ? QStringLiteral("FlightGear's property interface connected")
                               : QStringLiteral("FlightGear's property interface went away"));
        supervise();
    });
    // Until the runways are read a move goes where it was asked, and the roll keeps
    // the line the aircraft stands on.
    m_writer.setRunways([this] { return m_runways.runways().value_or(nullptr); });
    m_placement.setSingleShot(true);
    m_placement.setInterval(PlacementGatherMs);
    connect(&m_placement, &QTimer::timeout, this,
            [this] { sendPlacement(m_writer.placement(m_mirror.map())); });
    m_engineStart.setSingleShot(true);
    m_engineStart.setInterval(EngineStartDelayMs);
    connect(&m_engineStart, &QTimer::timeout, this, [this] {
        m_log.report(QStringLiteral("starting the engine again after the move"));
        send(FgWriter::engineStart());
        m_engineStarting.start();
    });
    connect(&m_feed, &FgFeed::packetTaken, this, &BridgeSession::followEngineStart);
    connect(&m_feed, &FgFeed::packetTaken, this, &BridgeSession::followLanding);
    m_supervisor.setInterval(SuperviseIntervalMs);
    connect(&m_supervisor, &QTimer::timeout, this, &BridgeSession::supervise);
}

// The modules go first: they hold the mirror and the written callback.
BridgeSession::~BridgeSession()
{
    m_modules.stopAll();
}

bool BridgeSession::start(quint16 genericPort, quint16 propsPort, QString *error)
{
    if (!m_feed.listen(genericPort, error))
        return false;
    m_properties.connectTo(propsPort);
    m_supervisor.start();
    return true;
}

void BridgeSession::setLinkEndpoint(const QString &endpoint)
{
    m_linkEndpoint = endpoint.toLocal8Bit();
    m_host.map = m_mirror.map().data();
    m_host.endpoint = m_linkEndpoint.constData();
    m_host.context = this;
    m_host.written = &BridgeSession::takeWritten;
    supervise();
}

void BridgeSession::supervise()
{
    if (m_linkEndpoint.isEmpty())
        return;
    const qint64 age = m_mirror.ageMs();
    const bool fresh = age >= 0 && age < GoneAfterMs;
    if (!m_served && fresh) {
        // Modules that would not start are tried again only once the folder changes
        // (Navoria installs its module there), not at every tick.
        const QString modules = modulesListing();
        if (modules == m_failedModules)
            return;
        // A FlightGear that is back has loaded its aircraft anew.
        if (m_wasServed)
            m_mirror.setTable(m_table);
        m_modules.loadAll(m_installation.modulesFolder(), m_host);
        m_served = !m_modules.started().isEmpty();
        m_failedModules = m_served ? std::nullopt : std::optional<QString>(modules);
        if (m_served) {
            m_wasServed = true;
            m_log.report(QStringLiteral("FlightGear is there: the link is served"));
            awaitEngineStart();
            emit linkChanged(true);
        }
    } else if (m_served &&
               ((!fresh && !m_properties.isConnected()) || m_feed.goodAgeMs() >= StaleAfterMs)) {
        m_modules.stopAll();
        m_served = false;
        m_log.report(QStringLiteral("FlightGear is gone: the link is not served until it is back"));
        emit linkChanged(false);
    }
}

QString BridgeSession::modulesListing() const
{
    QStringList entries;
    const QFileInfoList files =
        QDir(m_installation.modulesFolder()).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        entries << QStringLiteral("%1 %2 %3")
                       .arg(file.fileName())
                       .arg(file.size())
                       .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return entries.join(QLatin1Char('\n'));
}

void BridgeSession::takeWritten(void *context, unsigned int offset, unsigned int length)
{
    static_cast<BridgeSession *>(context)->written(offset, length);
}

void BridgeSession::written(quint32 offset, quint32 length)
{
    QStringList notes;
    for (const PropertyRow &row : m_table.rowsTouched(offset, length))
        m_mirror.hold(row);
    m_writer.setInstruments(m_mirror.indicatedHeading(), m_mirror.engineRunning());
    const std::vector<PropertySet> sets =
        m_writer.translate(m_mirror.map(), offset, length, &notes);
    for (const QString &note : notes)
        m_log.report(note);
    sendPlacement(sets);
    if (m_writer.placementPending()) {
        if (!m_placement.isActive())
            m_placement.start();
    } else {
        m_placement.stop();
    }
}

void BridgeSession::send(const std::vector<PropertySet> &sets)
{
    for (const PropertySet &set : sets)
        m_properties.send(set);
}

// Sets that may hold a move: an engine the move stops is started again after it.
void BridgeSession::sendPlacement(const std::vector<PropertySet> &sets)
{
    send(sets);
    if (m_writer.takeEngineRestart()) {
        m_engineStartedElsewhere = false;
        m_engineStarting.invalidate();
        m_starterReleased.invalidate();
        m_startAfterPause = false;
        m_engineStart.start();
    }
}

// FlightGear there (started anew) with its engine stopped: the run script starts
// it, or the pilot does. Meanwhile a throttle a client sets (a takeoff's full
// throttle) would take the cold engine's fuel away, or the script would set it back
// to the start's, so it is kept until the engine has run for EngineSettleMs and the
// primer is out of play (the aircraft sets it in use only a moment after the
// starter, and the engine may run by then).
void BridgeSession::awaitEngineStart()
{
    if (m_engineStarting.isValid() || m_mirror.engineRunning().value_or(true))
        return;
    m_engineStartedElsewhere = m_writer.holdThrottlesForAStart();
    if (m_engineStartedElsewhere)
        m_log.report(QStringLiteral(
            "the engine is stopped: the throttles clients set are kept until it runs"));
}

void BridgeSession::followEngineStart()
{
    if (m_engineStartedElsewhere) {
        if (!m_mirror.engineRunning().value_or(false)) {
            m_starterReleased.invalidate();
            return;
        }
        if (!m_starterReleased.isValid())
            m_starterReleased.start();
        if (m_starterReleased.elapsed() < EngineSettleMs || m_mirror.primerInUse())
            return;
        m_engineStartedElsewhere = false;
        m_starterReleased.invalidate();
        m_log.report(QStringLiteral("the engine runs: the throttles clients set are sent"));
        send(m_writer.controlsAfterStart());
        return;
    }
    if (!m_engineStarting.isValid())
        return;
    // A paused FlightGear turns no engine, and the aircraft's own start lets go of the
    // starter meanwhile: a start caught by a pause is made again once FlightGear runs,
    // and the time to give up counts from then.
    const bool running = m_mirror.engineRunning().value_or(false);
    if (m_mirror.map().s32(MapLayout::Pause) != 0) {
        m_engineStarting.start();
        m_startAfterPause = m_startAfterPause || (!m_starterReleased.isValid() && !running);
        return;
    }
    if (std::exchange(m_startAfterPause, false)) {
        m_log.report(QStringLiteral("starting the engine again after the pause"));
        send(FgWriter::engineStartEnd());
        send(FgWriter::engineStart());
        m_engineStarting.start();
        return;
    }
    if (m_engineStarting.elapsed() < EngineStartDelayMs)
        return;
    if (m_starterReleased.isValid()) {
        if (m_starterReleased.elapsed() >= EngineSettleMs) {
            send(m_writer.controlsAfterStart());
            m_engineStarting.invalidate();
            m_starterReleased.invalidate();
        }
        return;
    }
    if (running || m_engineStarting.elapsed() >= EngineStartGiveUpMs) {
        if (!running)
            m_log.report(QStringLiteral("the engine did not start again after the move"));
        send(FgWriter::engineStartEnd());
        m_starterReleased.start();
    }
}

void BridgeSession::followLanding()
{
    QStringList notes;
    const std::vector<PropertySet> sets =
        m_landing.follow(m_mirror.map(), m_mirror.standingStill(), &notes);
    for (const QString &note : notes)
        m_log.report(note);
    send(sets);
    m_writer.setLandingFlies(m_landing.flies());
}

void BridgeSession::setAirspeed(double knots)
{
    send(FgWriter::airspeed(knots));
}

void BridgeSession::setPaused(bool paused)
{
    send(FgWriter::pause(paused, m_mirror.map().u16(MapLayout::OnGround) != 0));
}

void BridgeSession::useAircraft(const QString &aircraft)
{
    const bool changed = aircraft != m_table.profile().name;
    m_table = FgPropertyTable(aircraft);
    m_writer.setTable(m_table);
    m_landing.setTable(m_table);
    if (changed)
        m_mirror.setTable(m_table);
    m_log.report(QStringLiteral("FlightGear flies the %1 (as our \"%2\")")
                     .arg(aircraft, m_table.profile().title));
    QString error;
    if (!m_installation.writeTemporarySituation(m_table.profile().title, &error))
        m_log.report(error);
    emit aircraftChanged(aircraft);
}

} // namespace fg
