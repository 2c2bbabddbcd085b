// SPDX-License-Identifier: GPL-3.0-or-later
// Without a system registry or a desktop that lets one program drive another's
// menus, the registry is a file and the windows are the ones the simulator
// stand-in publishes on its socket. Keys are read from the X11 display when there
// is one; a desktop without X11 (a Wayland-only session, no display) has no
// global key state to offer.
#include "FileRegistry.h"
#include "Platform.h"
#include "SimWindowsClient.h"
#include "SimWindowsProtocol.h"
#ifdef NAVORIA_HAVE_X11
#include "X11KeyState.h"
#endif

#include <QDir>
#include <QProcess>

#include <fcntl.h>

namespace platform {

std::unique_ptr<Registry> systemRegistry()
{
    return std::make_unique<FileRegistry>(FileRegistry::defaultPath());
}

std::unique_ptr<DesktopWindows> otherProgramWindows()
{
    return std::make_unique<SimWindowsClient>(simwindows::defaultEndpoint());
}

std::unique_ptr<KeyState> systemKeyState()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::make_unique<NoKeyState>(
            QStringLiteral("This Wayland desktop does not let a program see keys pressed while "
                           "another program has the focus, so the access keys cannot work here."));
#ifdef NAVORIA_HAVE_X11
    auto x11 = std::make_unique<X11KeyState>();
    if (x11->available())
        return x11;
    return std::make_unique<NoKeyState>(x11->unavailableReason());
#else
    return std::make_unique<NoKeyState>(
        QStringLiteral("This copy of Navoria was built without X11, so keys pressed while "
                       "another program has the focus cannot be seen."));
#endif
}

bool startDetached(const QString &program, const QStringList &arguments, const QString &folder,
                   qint64 *pid)
{
    // Everything open here beyond the standard three is marked to close when the
    // new program starts: the started program must not hold our sockets (a peer
    // would never see them close) nor any file of ours. None of them is meant to
    // be passed on, so the mark stays.
    const QStringList open =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : open) {
        bool isNumber = false;
        const int fd = name.toInt(&isNumber);
        if (!isNumber || fd < 3)
            continue;
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    return QProcess::startDetached(program, arguments, folder, pid);
}

} // namespace platform
