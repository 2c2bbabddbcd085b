// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeerCheck.h"

#include <sys/socket.h>
#include <unistd.h>

namespace PeerCheck {

// Compares the user the kernel recorded for the peer of a Unix socket with this process's
// effective user.
bool isSameUser(qintptr socketDescriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == geteuid();
}

} // namespace PeerCheck
