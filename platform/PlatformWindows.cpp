// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"
#include "Win32DesktopWindows.h"
#include "Win32KeyState.h"
#include "Win32Registry.h"

#include <QProcess>

namespace platform {

std::unique_ptr<Registry> systemRegistry()
{
    return std::make_unique<Win32Registry>();
}

std::unique_ptr<DesktopWindows> otherProgramWindows()
{
    return std::make_unique<Win32DesktopWindows>();
}

std::unique_ptr<KeyState> systemKeyState()
{
    return std::make_unique<Win32KeyState>();
}

bool startDetached(const QString &program, const QStringList &arguments, const QString &folder,
                   qint64 *pid)
{
    // Navoria makes none of its handles inheritable, so none passes on.
    return QProcess::startDetached(program, arguments, folder, pid);
}

} // namespace platform
