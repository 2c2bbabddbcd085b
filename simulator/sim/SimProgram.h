// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator program's two modes: installing itself into a folder, and
// flying with its modules, its window and its window socket.

namespace SimProgram {

// Runs the mode the command line asks for; the program's exit code. Installing
// needs no display, so only flying makes a GUI application.
int run(int argc, char *argv[]);

} // namespace SimProgram
