// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FlightGear's property interface (its telnet "props" server) on 127.0.0.1: the
// client switches it to data mode and sends one "set <path> <value>" line per
// write, in the order the writes come. Paths come only from the property table
// and values are checked numbers, so nothing a link client sends reaches the line
// as text. A set that asks for it is read back with "get" and a value FlightGear
// did not take is reported; so is every write that could not be sent (repeats
// counted, not listed). The client connects again by itself while FlightGear is
// away, says nothing to a server that runs as another user, and counts a
// FlightGear that stops answering or reading as away.

#include "RepeatedReports.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <optional>

namespace fg {

struct PropertySet
{
    QString path;
    double value = 0;
    // Read back after setting, and reported when FlightGear holds another value.
    bool verify = false;
    // Instead of the number: one of the bridge's own mode words (lower-case
    // letters and '-', possibly empty), never text from a client.
    std::optional<QString> word;
    // Instead of a set: "run <path>", one of FlightGear's commands by name.
    bool run = false;
    // Read back once more WatchMs after FlightGear took it: a value FlightGear then
    // holds instead (something in it writes the property too) is reported.
    bool watch = false;

    static PropertySet number(const QString &path, double value, bool verify = false)
    {
        return {path, value, verify, std::nullopt, false};
    }
    static PropertySet text(const QString &path, const QString &word, bool verify = false)
    {
        return {path, 0, verify, word, false};
    }
    static PropertySet command(const QString &name) { return {name, 0, false, std::nullopt, true}; }
};

class FgProperties : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 5401;
    static constexpr int ReconnectIntervalMs = 1000;
    // A line FlightGear sends may be this long; a longer one drops the connection.
    static constexpr qsizetype MaxLineBytes = 4096;
    static constexpr int AircraftRetryMs = 2000;
    // Set and read back after each command, to find the end of the command's output.
    static constexpr const char *SyncPath = "/sim/navoria/sync";
    // A FlightGear that has not answered a read-back for this long is hung (stopped,
    // or stuck loading): the connection is dropped and made again.
    static constexpr int AnswerTimeoutMs = 5000;
    // Writes FlightGear has not read off the connection, beyond which no more are
    // sent: a hung FlightGear does not collect them without end.
    static constexpr qint64 MaxUnreadBytes = 64 * 1024;
    static constexpr int WatchMs = 1000;

    explicit FgProperties(QObject *parent = nullptr);
    ~FgProperties() override;

    // Connects to 127.0.0.1:port now and again whenever the connection is lost.
    void connectTo(quint16 port);
    // The user FlightGear must run as: this program's own unless told otherwise.
    void setServerOwner(uint uid) { m_owner = uid; }
    bool isConnected() const { return m_ready; }
    // What the connection is doing, for the window: connected, or why not.
    QString state() const { return m_state; }
    QString aircraft() const { return m_aircraft; }

    // Whether a path may be sent: a property path of the table's kind only.
    static bool isSafePath(const QString &path);
    static bool isSafeWord(const QString &word);
    // The line sent for a set, without its line end; empty for a value or path
    // that must not be sent.
    static QByteArray setLine(const PropertySet &set);
    // The value as the log shows it.
    static QString shown(const PropertySet &set);

    // Sends the set (and its read-back); false, after reporting why, when it
    // could not be sent.
    bool send(const PropertySet &set);

signals:
    void connectedChanged(bool connected);
    // FlightGear reported the aircraft it flies (its /sim/aircraft).
    void aircraftReported(const QString &aircraft);
    // Something to log: a write not sent or not taken, a lost connection.
    void problem(const QString &message);

private:
    struct Pending
    {
        enum Kind
        {
            Aircraft,
            Verify,
            // The answer to the sync mark sent after a command, whose own output (if
            // any) is not counted on: lines before it belong to the command.
            Sync,
            // The second read-back of a watched set.
            Watch
        };
        Kind kind = Verify;
        PropertySet set;
        QElapsedTimer sent;
    };

    void tryConnect();
    void connected();
    bool serverIsOurs();
    void expect(Pending::Kind kind, const PropertySet &set);
    void watchAnswers();
    void notSent(const PropertySet &set, const QString &why);
    void sendWatches();
    void taken(const PropertySet &set);
    bool lastSentIs(const PropertySet &set) const;
    void askAircraft();
    void disconnected();
    void readLines();
    void answer(const QByteArray &line);
    static bool matches(const QByteArray &answer, const PropertySet &set);

    QTcpSocket m_socket;
    QTimer m_reconnect;
    QTimer m_answerWatch;
    RepeatedReports m_reports;
    quint16 m_port = DefaultPort;
    uint m_owner;
    bool m_ready = false;
    QString m_state;
    QString m_aircraft;
    std::deque<Pending> m_pending;
    // Watched sets FlightGear took, each read again once its time has come.
    std::deque<Pending> m_watches;
    QTimer m_watchTimer;
    // The value last sent to each path, so a later write of ours is not taken for
    // FlightGear changing the value.
    QHash<QString, PropertySet> m_lastSent;
    quint64 m_syncMark = 0;
};

} // namespace fg
