// SPDX-License-Identifier: GPL-3.0-or-later
// Without a system registry or a desktop that lets one program drive another's
// menus, the registry is a file and the windows are the ones the simulator
// stand-in publishes on its socket.
#include "FileRegistry.h"
#include "Platform.h"
#include "SimWindowsClient.h"
#include "SimWindowsProtocol.h"

namespace platform {

std::unique_ptr<Registry> systemRegistry()
{
    return std::make_unique<FileRegistry>(FileRegistry::defaultPath());
}

std::unique_ptr<DesktopWindows> otherProgramWindows()
{
    return std::make_unique<SimWindowsClient>(simwindows::defaultEndpoint());
}

} // namespace platform
