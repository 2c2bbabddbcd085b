// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator stand-in fltsim98.exe: installs itself with --install, otherwise
// flies, serving its variable map through its modules and its windows on a socket.

#include "SimProgram.h"

int main(int argc, char *argv[])
{
    return SimProgram::run(argc, argv);
}
