// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FlightGear's generic-protocol output, received on a UDP socket bound to the
// loopback address only: one line per packet, a marker then one number per fed
// row of the table. Any local process of any user may send to that port, so the
// marker carries a secret chosen afresh for each protocol file (which only its
// owner can read): a packet without it is not FlightGear's. Every packet is
// checked whole; a bad one is counted, its reason kept, and nothing of it
// reaches the mirror.

#include "FgPropertyTable.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QUdpSocket;

namespace fg {

class FgMirror;

class FgFeed : public QObject
{
    Q_OBJECT

public:
    // The first field of every packet is this prefix and a secret of SecretHexDigits
    // hexadecimal digits: another protocol's output sent to the port by mistake,
    // or a packet of another user, is not taken for FlightGear's.
    static constexpr const char *MarkerPrefix = "navoria1-";
    static constexpr int SecretHexDigits = 32;
    static constexpr char Separator = ',';
    // A longer datagram is not one of ours.
    static constexpr qsizetype MaxPacketBytes = 2048;
    static constexpr quint16 DefaultPort = 5402;

    explicit FgFeed(FgMirror &mirror, const QByteArray &marker = {}, QObject *parent = nullptr);

    // Binds 127.0.0.1:port. False with the reason in error.
    bool listen(quint16 port, QString *error);
    quint16 port() const;
    // The marker of the protocol file FlightGear was started with; until it is set
    // no packet is taken.
    void setMarker(const QByteArray &marker) { m_marker = marker; }

    // A marker with a new secret from the system's random source.
    static QByteArray newMarker();
    static bool isMarker(const QByteArray &marker);
    // The marker a protocol file written by protocolXml() carries, or nothing.
    static std::optional<QByteArray> markerOf(const QByteArray &xml);

    // The packet's values in the order of rows, or nothing with the reason in problem.
    static std::optional<std::vector<double>> parse(const QByteArray &packet,
                                                    const QByteArray &marker,
                                                    const std::vector<PropertyRow> &rows,
                                                    QString *problem);
    // The protocol file FlightGear is started with (--generic=socket,out,20,
    // 127.0.0.1,<port>,udp,<name>) so that it sends exactly these fields.
    static QByteArray protocolXml(const std::vector<PropertyRow> &rows, const QByteArray &marker);

    // Takes one datagram as if it had arrived; true when it was good.
    bool take(const QByteArray &packet);

    // Milliseconds since the last good packet, one of a FlightGear still loading
    // included; -1 before the first.
    qint64 goodAgeMs() const { return m_lastGood.isValid() ? m_lastGood.elapsed() : -1; }
    quint64 badPackets() const { return m_bad; }
    // Good packets of a FlightGear still loading, which are not mirrored.
    quint64 waitingPackets() const { return m_waiting; }
    QString lastProblem() const { return m_lastProblem; }

signals:
    void packetTaken();
    // A bad packet; reported at most once a second so a flood does not fill the log.
    void badPacket(const QString &problem);

private:
    void readPending();

    FgMirror &m_mirror;
    std::vector<PropertyRow> m_rows;
    QByteArray m_marker;
    QUdpSocket *m_socket;
    quint64 m_bad = 0;
    quint64 m_waiting = 0;
    QString m_lastProblem;
    qint64 m_lastReportMs = -1;
    QElapsedTimer m_lastGood;
};

} // namespace fg
