// SPDX-License-Identifier: GPL-3.0-or-later
// The FlightGear bridge: stands where the simulator program stands (installed as
// fltsim98.exe) and serves a running FlightGear's variables and a window.

#include "BridgeProgram.h"

int main(int argc, char *argv[])
{
    return BridgeProgram::run(argc, argv);
}
