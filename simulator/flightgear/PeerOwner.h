// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which user owns the far end of a loopback TCP connection. Any local user may
// listen on a free port, so before the bridge says anything to "FlightGear's"
// property port it makes sure the server there runs as its own user. Linux lists
// every socket of the network namespace with its owner in /proc/net/tcp and
// /proc/net/tcp6; the server's end of our connection is the row whose local
// port is the one we connected to and whose remote port is ours.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace fg::PeerOwner {

// The owner (user id) of the established loopback socket from serverPort to
// clientPort in a socket table in /proc/net/tcp[6] form, or nothing when no row
// matches.
std::optional<uint> ownerInTable(const QByteArray &table, quint16 serverPort, quint16 clientPort);

// The owner of the server's end of this machine's loopback connection from
// clientPort to serverPort, or nothing when the kernel's tables do not list it.
std::optional<uint> ownerOfServer(quint16 serverPort, quint16 clientPort);

} // namespace fg::PeerOwner
