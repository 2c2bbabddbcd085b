// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimServing.h"

#include "LinkEndpoint.h"
#include "SimLog.h"
#include "SimWindowsProtocol.h"
#include "WindowService.h"

namespace SimServing {

// Both functions write a failure to the log and return normally, so a simulator without its link
// or its window socket keeps flying.
QString linkEndpoint(SimLog &log)
{
    const simlink::Endpoint endpoint = simlink::resolveEndpoint(true);
    if (!endpoint.ok()) {
        log.report(
            QStringLiteral("no link endpoint: %1").arg(QString::fromStdString(endpoint.error)));
        // The empty path is the caller's sign not to start the modules.
        return {};
    }
    return QString::fromStdString(endpoint.path);
}

void serveWindows(WindowService &service, const QString &endpoint, SimLog &log)
{
    QString error;
    if (!service.listen(endpoint.isEmpty() ? platform::simwindows::defaultEndpoint() : endpoint,
                        &error))
        log.report(error);
}

} // namespace SimServing
