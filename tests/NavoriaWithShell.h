// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Navoria as the program starts it for an end-to-end test: the strip and its main
// screen loaded from the program's folder, the shell's commands wired to them,
// except that the shell's waits return at once and its quit does nothing.

#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"

#include <memory>

// Empty, with the reason in error, when the strip cannot load.
inline std::unique_ptr<ProgramHub> loadNavoriaWithShell(QString *error)
{
    auto strip = std::make_unique<ProgramHub>();
    if (!strip->load(QStringLiteral(NAVORIA_PROGRAM_FOLDER), error))
        return nullptr;
    ShellServices services = ShellServices::system();
    services.wait = [](int) {};
    services.quit = [] {};
    ShellCommands::attach(*strip, services);
    return strip;
}
