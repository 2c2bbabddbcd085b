// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the link's local socket lives: one rule shared by the module that serves
// it, the comms library that connects to it, and the simulator that hosts the module.

#include <string>

namespace simlink {

// Names the socket inside the per-user directory instead of the default, so that
// tests and parallel simulators do not collide. A plain name, never a path.
inline constexpr const char *EndpointVariable = "NAVORIA_SIM_LINK";
inline constexpr const char *DefaultEndpointName = "simlink";

struct Endpoint
{
    std::string path;  // the socket's full path, when resolved
    std::string error; // why there is none, otherwise
    bool ok() const { return error.empty(); }
};

// The socket path for this user: <dir>/<name>, where <dir> is
// $XDG_RUNTIME_DIR/navoria, or /tmp/navoria-<uid> when that variable names no
// existing directory, and <name> comes from NAVORIA_SIM_LINK or is
// DefaultEndpointName. The directory
// must be a real directory owned by this user with no group or other access;
// `createDirectory` makes it (mode 0700) when it is missing, which the serving
// side does and the connecting side does not.
Endpoint resolveEndpoint(bool createDirectory);

// Whether `name` may name an endpoint: 1 to 64 of letters, digits, '.', '_' and
// '-', not starting with '.'.
bool isValidEndpointName(const std::string &name);

} // namespace simlink
