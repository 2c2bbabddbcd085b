// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FlightGear bridge's modes: installing itself where the simulator is
// installed, writing FlightGear's protocol file, and serving a running FlightGear.

namespace BridgeProgram {

// Runs the mode the command line asks for; the program's exit code.
int run(int argc, char *argv[]);

} // namespace BridgeProgram
