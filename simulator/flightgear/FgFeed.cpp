// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgFeed.h"

#include "FgMirror.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUdpSocket>

#include <cmath>

namespace fg {

namespace {

// Compares the whole of both, so the time taken does not tell a sender how much
// of a guessed secret was right.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // This early return depends on the length alone, which the prefix and SecretHexDigits fix for
    // the markers newMarker makes.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

// Datagrams go from readPending to take, which has parse check them and gives the values to the
// mirror. The order of m_rows is the order of the fields in a packet, so the protocol file
// FlightGear loads must be written from the same rows and the same marker.
FgFeed::FgFeed(FgMirror &mirror, const QByteArray &marker, QObject *parent)
    : QObject(parent)
    , m_mirror(mirror)
    , m_rows(mirror.table().fedRows())
    , m_marker(marker)
    , m_socket(new QUdpSocket(this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, &FgFeed::readPending);
}

bool FgFeed::listen(quint16 port, QString *error)
{
    if (!m_socket->bind(QHostAddress::LocalHost, port)) {
        if (error) {
            *error = tr("cannot receive FlightGear's output on 127.0.0.1:%1: %2")
                         .arg(port)
                         .arg(m_socket->errorString());
        }
        return false;
    }
    return true;
}

// The port really bound, which differs from the one asked for after listen(0), where the system
// picks one; 0 while the socket is not bound.
quint16 FgFeed::port() const
{
    return m_socket->localPort();
}

QByteArray FgFeed::newMarker()
{
    // Two hex digits print one byte, hence half as many bytes as digits. system() draws on the
    // operating system's random source, not on a seeded sequence.
    QByteArray secret(SecretHexDigits / 2, '\0');
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return MarkerPrefix + secret.toHex();
}

bool FgFeed::isMarker(const QByteArray &marker)
{
    static const QRegularExpression form(
        QStringLiteral("^%1[0-9a-f]{%2}$").arg(QLatin1String(MarkerPrefix)).arg(SecretHexDigits));
    return form.match(QString::fromLatin1(marker)).hasMatch();
}

// Finds the marker again in a protocol file's text. The pattern needs the format right after the
// name, with only white space between, so it must change together with the chunk protocolXml
// writes. A missing chunk or a malformed marker gives nothing.
std::optional<QByteArray> FgFeed::markerOf(const QByteArray &xml)
{
    static const QRegularExpression chunk(
        QStringLiteral("<name>marker</name>\\s*<format>([^<]{0,80})</format>"));
    const QRegularExpressionMatch match = chunk.match(QString::fromLatin1(xml));
    const QByteArray marker = match.captured(1).toLatin1();
    if (!match.hasMatch() || !isMarker(marker))
        return std::nullopt;
    return marker;
}

// All or nothing: one bad field rejects the whole packet, so the mirror never gets part of one.
// problem may be null.
std::optional<std::vector<double>> FgFeed::parse(const QByteArray &packet, const QByteArray &marker,
                                                 const std::vector<PropertyRow> &rows,
                                                 QString *problem)
{
    const auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (packet.size() > MaxPacketBytes)
        return fail(QStringLiteral("a packet of %1 bytes").arg(packet.size()));
    const QList<QByteArray> fields = packet.trimmed().split(Separator);
    // An empty marker is refused outright, since otherwise a packet with an empty first field
    // would match it.
    if (marker.isEmpty() || !sameBytes(fields.value(0), marker))
        return fail(QStringLiteral("a packet without this run's marker"));
    // One field more than the rows, for the marker: 3 rows need 4 fields. The message leaves the
    // marker out of its count.
    if (size_t(fields.size()) != rows.size() + 1) {
        return fail(QStringLiteral("a packet of %1 fields instead of %2")
                        .arg(fields.size() - 1)
                        .arg(rows.size()));
    }
    std::vector<double> values;
    values.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        bool isNumber = false;
        const double value = fields[qsizetype(i) + 1].trimmed().toDouble(&isNumber);
        const PropertyRow &row = rows[i];
        if (!isNumber || !std::isfinite(value))
            return fail(QStringLiteral("%1 is not a number").arg(row.property));
        if (value < row.low || value > row.high)
            return fail(QStringLiteral("%1 out of range: %2").arg(row.property).arg(value));
        values.push_back(value);
    }
    return values;
}

QByteArray FgFeed::protocolXml(const std::vector<PropertyRow> &rows, const QByteArray &marker)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n"
                     "<!-- Written by the FlightGear bridge; every field is one word of the "
                     "variable map. -->\n"
                     "<PropertyList>\n <generic>\n  <output>\n"
                     "   <binary_mode>false</binary_mode>\n"
                     "   <line_separator>newline</line_separator>\n"
                     "   <var_separator>,</var_separator>\n"
                     "   <chunk>\n    <name>marker</name>\n    <format>";
    // This chunk names no property, so its format is plain text and puts the marker first on each
    // line, where parse looks for it.
    xml += marker;
    xml += "</format>\n   </chunk>\n";
    // One chunk per row, in the order of rows: parse matches values to rows by position alone and
    // never sees the names.
    for (const PropertyRow &row : rows) {
        xml += "   <chunk>\n    <name>0x" + QByteArray::number(row.offset, 16) + "</name>\n";
        xml += "    <node>" + row.property.toUtf8() + "</node>\n";
        // Doubles: a float would put the position more than half a metre off.
        xml += "    <type>double</type>\n    <format>%.8f</format>\n   </chunk>\n";
    }
    xml += "  </output>\n </generic>\n</PropertyList>\n";
    return xml;
}

// False only for a packet parse rejects. A valid one the mirror does not apply yet still returns
// true, but without packetTaken.
bool FgFeed::take(const QByteArray &packet)
{
    QString problem;
    const std::optional<std::vector<double>> values = parse(packet, m_marker, m_rows, &problem);
    if (!values) {
        ++m_bad;
        m_lastProblem = problem;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The first bad packet is reported at once, later ones at most once a second. Of 20 within
        // a second one is reported, and the total in the next message covers the rest.
        if (m_lastReportMs < 0 || now - m_lastReportMs >= 1000) {
            m_lastReportMs = now;
            emit badPacket(
                tr("ignored %1 from FlightGear (%2 bad so far)").arg(problem).arg(m_bad));
        }
        return false;
    }
    // Restarted before the mirror is asked, so packets that are still waiting count as good ones
    // here.
    m_lastGood.start();
    if (!m_mirror.apply(*values)) {
        ++m_waiting;
        return true;
    }
    emit packetTaken();
    return true;
}

void FgFeed::readPending()
{
    // Empties the queue, because readyRead may not come again for datagrams left unread.
    while (m_socket->hasPendingDatagrams()) {
        // One byte over the limit: a longer datagram is cut to this size, which parse still sees
        // as too large. Cut to exactly MaxPacketBytes, it would pass the size check.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(MaxPacketBytes + 1);
        // Only FlightGear on this machine may feed the mirror.
        if (!datagram.senderAddress().isLoopback()) {
            // Counted with the bad packets, but without a badPacket signal or a change to
            // m_lastProblem.
            ++m_bad;
            continue;
        }
        take(datagram.data());
    }
}

} // namespace fg
