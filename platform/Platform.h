// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that picks the operating system's implementation of each
// platform service; callers hold the service by its interface.

#include "DesktopWindows.h"
#include "KeyState.h"
#include "Registry.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

std::unique_ptr<Registry> systemRegistry();

// Other programs' windows: the desktop's where there is one to ask, else those
// that the simulator stand-in publishes.
std::unique_ptr<DesktopWindows> otherProgramWindows();

// The keyboard as the whole desktop sees it; says so where it cannot be read.
std::unique_ptr<KeyState> systemKeyState();

// Starts a program that outlives this one, in folder, without waiting for it.
// It inherits none of this program's open files or sockets. False when it
// could not be started; pid, when given, receives its process id.
bool startDetached(const QString &program, const QStringList &arguments, const QString &folder,
                   qint64 *pid = nullptr);

} // namespace platform
