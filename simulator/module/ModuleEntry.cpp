// SPDX-License-Identifier: GPL-3.0-or-later
// The module's three exported entry points. The simulator calls them on its own
// thread; the link is served on that thread's event loop from then on.

#include "LinkEndpoint.h"
#include "LinkServer.h"
#include "ModuleInterface.h"

#include <QCoreApplication>
#include <QtDebug>

#define FSMODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

enum StartResult
{
    Started = 0,
    NoApplication = 1,
    AlreadyStarted = 2,
    NoMap = 3,
    NoEndpoint = 4,
    CannotServe = 5,
};

// Not a smart pointer on purpose: a module the host never stops must not have its
// Qt objects destroyed during library unloading, after the application is gone.
LinkServer *server = nullptr;

QString endpointFor(const FsModuleHost &host)
{
    if (host.endpoint && *host.endpoint)
        return QString::fromLocal8Bit(host.endpoint);
    const simlink::Endpoint endpoint = simlink::resolveEndpoint(true);
    if (!endpoint.ok()) {
        qWarning("FS6IPC: %s", endpoint.error.c_str());
        return {};
    }
    return QString::fromStdString(endpoint.path);
}

} // namespace

FSMODULE_EXPORT int fsmodule_version(void)
{
    return FsModuleInterfaceVersion;
}

FSMODULE_EXPORT int fsmodule_start(const FsModuleHost *host)
{
    if (!QCoreApplication::instance())
        return NoApplication;
    if (server)
        return AlreadyStarted;
    if (!host || !host->map)
        return NoMap;
    const QString path = endpointFor(*host);
    if (path.isEmpty())
        return NoEndpoint;

    const MapAccess map{host->map, FsVariableMapSize, host->context, host->written};
    auto *starting = new LinkServer(map);
    if (!starting->serve(path)) {
        qWarning("FS6IPC: %s", qPrintable(starting->problem()));
        delete starting;
        return CannotServe;
    }
    server = starting;
    return Started;
}

FSMODULE_EXPORT void fsmodule_stop(void)
{
    delete server;
    server = nullptr;
}
