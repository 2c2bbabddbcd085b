// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the program at the other end of a local socket runs as this user.

#include <QtGlobal>

namespace PeerCheck {

// False when the peer belongs to another user or cannot be told.
bool isSameUser(qintptr socketDescriptor);

} // namespace PeerCheck
