// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a simulator program serves its variable map and its windows: shared by
// the stand-in and the FlightGear bridge, which stand in the same place.

#include <QString>

class SimLog;
class WindowService;

namespace SimServing {

// The link's socket path, made ready; empty, with the reason logged, when there is none.
QString linkEndpoint(SimLog &log);

// Serves the windows at endpoint, or at the default place when it is empty; a
// failure is logged and the program flies on without its window socket.
void serveWindows(WindowService &service, const QString &endpoint, SimLog &log);

} // namespace SimServing
