// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small stand-in for FlightGear's two interfaces: a telnet property server in
// data mode that records every line and answers "get" from its own properties
// (some of which can be made to refuse sets), and a sender of generic-protocol
// packets to the bridge's feed.

#include "FgFeed.h"
#include "FgPropertyTable.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

class FakeFlightGear : public QObject
{
public:
    QStringList lines; // every line received, in order
    QHash<QString, QByteArray> properties{{QStringLiteral("/sim/aircraft"), "c172p"}};
    QSet<QString> refused; // sets to these paths are not taken
    // Sets to these paths are taken, then FlightGear puts this value back.
    QHash<QString, QByteArray> overriddenWith;
    QHash<QString, double> packetValues; // fed values, 0 when not given
    QByteArray marker = fg::FgFeed::newMarker();

    FakeFlightGear()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &FakeFlightGear::accept);
        connect(&m_feeder, &QTimer::timeout, this, [this] { sendPacket(m_feedPort); });
    }

    bool listen(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    quint16 propsPort() const { return m_server.serverPort(); }
    // Closes the property interface as FlightGear does when it ends.
    void closeProperties()
    {
        if (m_client)
            m_client->abort();
        m_server.close();
    }

    QStringList sets() const
    {
        // Without the bridge's sync marks.
        QStringList result = lines.filter(QRegularExpression(QStringLiteral("^(set|run) ")));
        result.removeIf(
            [](const QString &line) { return line.contains(QLatin1String("/sim/navoria/sync")); });
        return result;
    }

    void sendPacket(quint16 feedPort) { sendPacket(feedPort, marker); }
    void sendPacket(quint16 feedPort, const QByteArray &withMarker)
    {
        QByteArray line = withMarker;
        for (const fg::PropertyRow &row : fg::FgPropertyTable().fedRows()) {
            line += fg::FgFeed::Separator;
            const double unset = row.encoding == fg::Encoding::Ready ? 1 : 0;
            line += QByteArray::number(packetValues.value(row.property, unset), 'f', 8);
        }
        m_udp.writeDatagram(line + '\n', QHostAddress::LocalHost, feedPort);
    }
    // Packets at 20 Hz, as FlightGear sends them, until stopFeeding().
    void startFeeding(quint16 feedPort)
    {
        m_feedPort = feedPort;
        sendPacket(feedPort);
        m_feeder.start(50);
    }
    void stopFeeding() { m_feeder.stop(); }

private:
    void accept()
    {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            m_client = client;
            connect(client, &QTcpSocket::readyRead, this, [this, client] { answer(client); });
        }
    }

    void answer(QTcpSocket *client)
    {
        while (client->canReadLine()) {
            const QString line = QString::fromLatin1(client->readLine()).trimmed();
            lines << line;
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("get")) {
                client->write(properties.value(words.value(1)) + "\r\n");
            } else if (words.value(0) == QLatin1String("run")) {
                // What a command answers is not counted on by the bridge.
                client->write("<completed>\r\n");
            } else if (words.value(0) == QLatin1String("set") &&
                       !refused.contains(words.value(1))) {
                const QString path = words.value(1);
                properties.insert(path, words.value(2).toLatin1());
                if (overriddenWith.contains(path)) {
                    QTimer::singleShot(300, this, [this, path] {
                        properties.insert(path, overriddenWith.value(path));
                    });
                }
            }
        }
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QUdpSocket m_udp;
    QTimer m_feeder;
    quint16 m_feedPort = 0;
};
