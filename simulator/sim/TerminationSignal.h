// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the event loop on SIGTERM and SIGINT, so that a simulator told to stop
// closes its sockets and stops its modules instead of leaving them behind.

class QObject;

namespace TerminationSignal {

// Installs the handlers; the notifier lives as long as owner.
void quitOnSignal(QObject *owner);

} // namespace TerminationSignal
