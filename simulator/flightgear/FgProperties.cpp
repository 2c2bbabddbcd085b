// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgProperties.h"

#include "PeerOwner.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <cmath>

#include <unistd.h>

namespace fg {

// Speaks to FlightGear's property interface over a TCP connection to the local host, writing
// properties and reading them back. Answers carry no path, so m_pending keeps one entry per "get"
// in the order written, and answer() gives each line to the front entry. connected() checks who
// owns the server before the first byte goes out; only then does m_ready let send() write. A
// verified write may be read back a second time through the watch queue. However a connection
// ends, disconnected() drops the open questions and starts the timer for the next attempt.
FgProperties::FgProperties(QObject *parent)
    : QObject(parent)
    , m_owner(::getuid())
    , m_state(tr("not connected yet"))
{
    connect(&m_reports, &RepeatedReports::reported, this, &FgProperties::problem);
    // Polled at a quarter of the delay, so a watch goes out at most about a quarter late; the
    // answer timeout below is polled at a fifth in the same way.
    m_watchTimer.setInterval(WatchMs / 4);
    connect(&m_watchTimer, &QTimer::timeout, this, &FgProperties::sendWatches);
    m_answerWatch.setInterval(AnswerTimeoutMs / 5);
    connect(&m_answerWatch, &QTimer::timeout, this, &FgProperties::watchAnswers);
    m_reconnect.setInterval(ReconnectIntervalMs);
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &FgProperties::tryConnect);
    connect(&m_socket, &QTcpSocket::connected, this, &FgProperties::connected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &FgProperties::disconnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &FgProperties::readLines);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        m_state = tr("FlightGear's property interface on 127.0.0.1:%1: %2")
                      .arg(m_port)
                      .arg(m_socket.errorString());
        // A connection attempt that fails emits no disconnected signal, so the next attempt has to
        // be started from here.
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            disconnected();
    });
}

// The socket would report its closing to a half-destroyed client.
FgProperties::~FgProperties()
{
    m_socket.disconnect(this);
    m_socket.abort();
}

void FgProperties::connectTo(quint16 port)
{
    // While a connection stands or is being made, tryConnect() returns at once, so a new port
    // takes effect at the next attempt.
    m_port = port;
    tryConnect();
}

void FgProperties::tryConnect()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    m_socket.connectToHost(QHostAddress::LocalHost, m_port);
}

void FgProperties::connected()
{
    if (!serverIsOurs()) {
        // m_ready is still false, so disconnected() keeps the reason serverIsOurs() left in
        // m_state and does not announce the end of a connection that was never announced.
        m_socket.abort();
        return;
    }
    m_ready = true;
    m_state = tr("connected to 127.0.0.1:%1").arg(m_port);
    // Starts the queue empty: an entry from an earlier connection would shift every answer by one.
    m_pending.clear();
    // Data mode: "get" answers the bare value, "set" answers nothing.
    m_socket.write("data\r\n");
    askAircraft();
    m_answerWatch.start();
    emit connectedChanged(true);
}

// Before a word is sent: any user may listen on a free port, and the property
// interface is told where the aircraft goes.
bool FgProperties::serverIsOurs()
{
    const std::optional<uint> owner =
        PeerOwner::ownerOfServer(m_socket.peerPort(), m_socket.localPort());
    // An owner that could not be found compares unequal as well, so an unknown server is refused
    // like another user's.
    if (owner == m_owner)
        return true;
    m_state = owner ? tr("127.0.0.1:%1 is served by another user (user id %2), not by this "
                         "user's FlightGear; nothing is sent to it")
                          .arg(m_port)
                          .arg(*owner)
                    : tr("cannot tell which user serves 127.0.0.1:%1 (the system's socket "
                         "tables do not list it); nothing is sent to it")
                          .arg(m_port);
    m_reports.report(QStringLiteral("server of another user"), m_state);
    return false;
}

void FgProperties::askAircraft()
{
    // Also called by the retry timer in answer(), by which time the connection may be gone.
    if (!m_ready)
        return;
    m_socket.write("get /sim/aircraft\r\n");
    expect(Pending::Aircraft, {});
}

// To be called right after its "get" is written and in the same order, because answers are matched
// by position alone.
void FgProperties::expect(Pending::Kind kind, const PropertySet &set)
{
    m_pending.push_back({kind, set, {}});
    m_pending.back().sent.start();
}

// FlightGear answers a "get" at its next poll, within a frame or two; one that
// has not answered for seconds is stopped or stuck.
void FgProperties::watchAnswers()
{
    // The front entry is the oldest, so if it is within the time, the ones behind it are too.
    if (!m_ready || m_pending.empty() || m_pending.front().sent.elapsed() < AnswerTimeoutMs)
        return;
    emit problem(
        tr("FlightGear has not answered for %1 s; connecting again").arg(AnswerTimeoutMs / 1000));
    m_socket.abort();
    // abort() may already have led here through the socket's signal. A second run finds m_ready
    // false, nothing pending and the timer running, and changes nothing more.
    disconnected();
}

void FgProperties::notSent(const PropertySet &set, const QString &why)
{
    m_reports.report(QStringLiteral("not sent: ") + set.path,
                     tr("not sent to FlightGear (%1): %2 = %3").arg(why, set.path, shown(set)));
}

void FgProperties::disconnected()
{
    // Kept so that connectedChanged(false) goes out once, and only for a connection that had been
    // announced as ready.
    const bool wasReady = m_ready;
    m_ready = false;
    m_answerWatch.stop();
    m_watchTimer.stop();
    m_watches.clear();
    if (!m_pending.empty()) {
        emit problem(tr("the connection to FlightGear ended with %1 written value(s) unconfirmed")
                         .arg(m_pending.size()));
        m_pending.clear();
    }
    if (wasReady) {
        m_state = tr("FlightGear closed its property interface");
        emit connectedChanged(false);
    }
    // tryConnect() does nothing unless the socket is unconnected, so one still closing or
    // connecting is cut off here.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
    // A running wait is not started over, or repeated errors could put off the next attempt again
    // and again.
    if (!m_reconnect.isActive())
        m_reconnect.start();
}

bool FgProperties::isSafePath(const QString &path)
{
    // Paths go into a line of space-separated words, so "/a b" is refused. Each part starts with a
    // letter and may end in an index of one to three digits, as in /engines/engine[0]/rpm.
    static const QRegularExpression allowed(
        QStringLiteral("^(/[A-Za-z][A-Za-z0-9_.-]*(\\[[0-9]{1,3}\\])?)+$"));
    return path.size() <= 200 && allowed.match(path).hasMatch();
}

bool FgProperties::isSafeWord(const QString &word)
{
    // The empty word passes, so a property can be set to an empty string; setLine() turns it away
    // for a command.
    static const QRegularExpression allowed(QStringLiteral("^[a-z-]{0,40}$"));
    return allowed.match(word).hasMatch();
}

// An empty result means refused, and send() relies on that. For a command, path holds its name,
// which is checked as a word and not as a property path.
QByteArray FgProperties::setLine(const PropertySet &set)
{
    if (set.run)
        return isSafeWord(set.path) && !set.path.isEmpty() ? "run " + set.path.toLatin1()
                                                           : QByteArray();
    if (!isSafePath(set.path))
        return {};
    if (set.word) {
        if (!isSafeWord(*set.word))
            return {};
        return "set " + set.path.toLatin1() + ' ' + set.word->toLatin1();
    }
    // NaN and infinity have no place in a property.
    if (!std::isfinite(set.value))
        return {};
    // Twelve significant digits, far finer than matches() compares: 123.456789012345 goes out as
    // 123.456789012.
    return "set " + set.path.toLatin1() + ' ' + QByteArray::number(set.value, 'g', 12);
}

QString FgProperties::shown(const PropertySet &set)
{
    if (set.run)
        return QStringLiteral("(run)");
    return set.word ? QLatin1Char('"') + *set.word + QLatin1Char('"') : QString::number(set.value);
}

bool FgProperties::send(const PropertySet &set)
{
    const QByteArray line = setLine(set);
    if (line.isEmpty()) {
        m_reports.report(
            QStringLiteral("refused: ") + set.path,
            tr("refused to send %1 = %2: not a property path and value").arg(set.path, shown(set)));
        return false;
    }
    if (!m_ready) {
        notSent(set, m_state);
        return false;
    }
    // When FlightGear stops reading, writes pile up in the socket's buffer. New ones are dropped
    // with a report instead of arriving late in a burst.
    if (m_socket.bytesToWrite() > MaxUnreadBytes) {
        notSent(set, tr("FlightGear has not read the last %1 bytes written to it")
                         .arg(m_socket.bytesToWrite()));
        return false;
    }
    QByteArray bytes = line + "\r\n";
    if (set.verify)
        bytes += "get " + set.path.toLatin1() + "\r\n";
    PropertySet mark;
    if (set.run) {
        // A command has no value to read back, so a counter is set and read after it. The fifth
        // run ends with a set of 5 and its "get": once 5 comes back, the lines before it have been
        // dealt with.
        mark = PropertySet::number(QString::fromLatin1(SyncPath), double(++m_syncMark));
        bytes += setLine(mark) + "\r\nget " + SyncPath + "\r\n";
    }
    if (m_socket.write(bytes) != bytes.size()) {
        emit problem(tr("could not send %1 = %2 to FlightGear: %3")
                         .arg(set.path, shown(set), m_socket.errorString()));
        return false;
    }
    // The entries follow the order of the "get" lines in bytes, the verify before the sync.
    if (set.verify)
        expect(Pending::Verify, set);
    // Recorded for unverified writes too, so that an older watch on the path can tell it has been
    // overtaken. A command's path is no property and is left out.
    if (!set.run)
        m_lastSent.insert(set.path, set);
    if (set.run)
        expect(Pending::Sync, mark);
    return true;
}

void FgProperties::readLines()
{
    while (m_socket.canReadLine()) {
        const QByteArray line = m_socket.readLine(MaxLineBytes + 2).trimmed();
        answer(line);
    }
    // Whole lines have been taken out above, so what remains is one unfinished line; without a
    // limit it could grow without end.
    if (m_socket.bytesAvailable() > MaxLineBytes) {
        emit problem(
            tr("FlightGear sent a line longer than %1 bytes; connecting again").arg(MaxLineBytes));
        m_socket.abort();
        disconnected();
    }
}

bool FgProperties::lastSentIs(const PropertySet &set) const
{
    const auto last = m_lastSent.constFind(set.path);
    // The exact comparison of doubles is intended: both sides are copies of a value given to
    // send(), not numbers read back.
    return last != m_lastSent.constEnd() && last->word == set.word && last->value == set.value;
}

void FgProperties::taken(const PropertySet &set)
{
    const bool watched = std::any_of(m_watches.begin(), m_watches.end(),
                                     [&set](const Pending &w) { return w.set.path == set.path; });
    if (!set.watch || watched)
        return;
    // Watches are added as time goes on, so the front one is due first and sendWatches() can stop
    // at the first that is not.
    m_watches.push_back({Pending::Watch, set, {}});
    m_watches.back().sent.start();
    if (!m_watchTimer.isActive())
        m_watchTimer.start();
}

void FgProperties::sendWatches()
{
    while (m_ready && !m_watches.empty() && m_watches.front().sent.elapsed() >= WatchMs) {
        const Pending watch = m_watches.front();
        m_watches.pop_front();
        // A newer write to the path has its own read-backs.
        if (!lastSentIs(watch.set))
            continue;
        m_socket.write("get " + watch.set.path.toLatin1() + "\r\n");
        expect(Pending::Watch, watch.set);
    }
    if (m_watches.empty())
        m_watchTimer.stop();
}

bool FgProperties::matches(const QByteArray &answer, const PropertySet &set)
{
    if (set.word)
        return answer == set.word->toLatin1();
    const double expected = set.value;
    // A boolean property answers in words while the write was a number: "true" matches any value
    // but 0.
    if (answer == "true")
        return expected != 0;
    if (answer == "false")
        return expected == 0;
    bool isNumber = false;
    const double got = answer.toDouble(&isNumber);
    // The tolerance is relative above 1 and fixed below: 2000 accepts 0.2 either way, 0.5 accepts
    // 0.0001. Text that is no number, an empty answer included, never matches.
    return isNumber && std::abs(got - expected) <= 1e-4 * std::max(1.0, std::abs(expected));
}

void FgProperties::answer(const QByteArray &line)
{
    // In data mode only a "get" is answered; anything else is FlightGear's own text.
    if (m_pending.empty()) {
        if (line.startsWith("-ERR"))
            emit problem(tr("FlightGear: %1").arg(QString::fromLatin1(line.left(200))));
        return;
    }
    // Lines ahead of the mark may be the command's own output. The entry stays in front until its
    // number arrives, so none of them is taken for the answer to a later question.
    if (m_pending.front().kind == Pending::Sync) {
        if (matches(line, m_pending.front().set)) {
            m_pending.pop_front();
        } else if (line.startsWith("-ERR")) {
            emit problem(tr("FlightGear could not run a command: %1")
                             .arg(QString::fromLatin1(line.left(200))));
        }
        return;
    }
    // A copy, since the entry is removed before it is used.
    const Pending pending = m_pending.front();
    m_pending.pop_front();
    if (pending.kind == Pending::Aircraft) {
        static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
        const QString aircraft = QString::fromLatin1(line);
        if (!name.match(aircraft).hasMatch()) {
            // A FlightGear still starting answers before its aircraft is loaded.
            emit problem(
                tr("FlightGear named no usable aircraft yet: \"%1\"").arg(aircraft.left(80)));
            // Asked again after a pause; the connection stays up and other writes go on meanwhile.
            QTimer::singleShot(AircraftRetryMs, this, &FgProperties::askAircraft);
            return;
        }
        m_aircraft = aircraft;
        emit aircraftReported(aircraft);
        return;
    }
    if (pending.kind == Pending::Watch) {
        // A write sent since the watch went out makes a different value expected, so it is not
        // reported.
        if (lastSentIs(pending.set) && !matches(line, pending.set)) {
            m_reports.report(
                QStringLiteral("overridden: ") + pending.set.path,
                tr("FlightGear took %1 = %2 but holds %3 a second later: something "
                   "in FlightGear sets it too")
                    .arg(pending.set.path, shown(pending.set), QString::fromLatin1(line.left(80))));
        }
        return;
    }
    // What remains is the read-back of a verified write. A match goes to taken(), which may queue
    // a later check; anything else is reported with the value FlightGear holds.
    if (!line.startsWith("-ERR") && matches(line, pending.set)) {
        taken(pending.set);
        return;
    }
    {
        m_reports.report(
            QStringLiteral("not taken: ") + pending.set.path,
            tr("FlightGear did not take %1 = %2; it holds %3")
                .arg(pending.set.path, shown(pending.set), QString::fromLatin1(line.left(80))));
    }
}

} // namespace fg
