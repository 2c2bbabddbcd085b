// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeerOwner.h"

#include <QFile>
#include <QList>

namespace fg::PeerOwner {

namespace {

// The tables of a busy machine hold many thousands of rows of 150 bytes.
constexpr qint64 MaxTableBytes = 32 * 1024 * 1024;
constexpr const char *Established = "01";

// "0100007F:1F49" (IPv4) or the 32-digit IPv6 form, both in the kernel's byte order.
bool isLoopback(const QByteArray &address)
{
    static const QByteArray v4 = "0100007F";
    static const QByteArray v6 = "00000000000000000000000001000000";
    static const QByteArray v4Mapped = "0000000000000000FFFF00000100007F";
    return address == v4 || address == v6 || address == v4Mapped;
}

struct Endpoint
{
    QByteArray address;
    quint16 port = 0;
};

std::optional<Endpoint> endpoint(const QByteArray &field)
{
    const qsizetype colon = field.indexOf(':');
    bool isNumber = false;
    const uint port = field.mid(colon + 1).toUInt(&isNumber, 16);
    if (colon <= 0 || !isNumber || port > 0xFFFF)
        return std::nullopt;
    return Endpoint{field.left(colon).toUpper(), quint16(port)};
}

QByteArray readTable(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The proc files have no size; they are read to their end.
    QByteArray table;
    while (table.size() < MaxTableBytes) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        table += chunk;
    }
    return table;
}

} // namespace

std::optional<uint> ownerInTable(const QByteArray &table, quint16 serverPort, quint16 clientPort)
{
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8)
            continue;
        const std::optional<Endpoint> local = endpoint(fields[1]);
        const std::optional<Endpoint> remote = endpoint(fields[2]);
        if (!local || !remote || fields[3] != Established || local->port != serverPort ||
            remote->port != clientPort || !isLoopback(local->address) ||
            !isLoopback(remote->address)) {
            continue;
        }
        bool isNumber = false;
        const uint uid = fields[7].toUInt(&isNumber);
        if (isNumber)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> ownerOfServer(quint16 serverPort, quint16 clientPort)
{
    // A connection to itself (both ports the same) has no server.
    if (serverPort == clientPort)
        return std::nullopt;
    for (const char *path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        if (const auto owner = ownerInTable(readTable(path), serverPort, clientPort))
            return owner;
    }
    return std::nullopt;
}

} // namespace fg::PeerOwner
