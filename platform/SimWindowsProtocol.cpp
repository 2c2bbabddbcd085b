// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimWindowsProtocol.h"

#include <QStandardPaths>

namespace platform::simwindows {

// Reads the environment afresh at each call and takes a non-empty NAVORIA_SIM_WINDOWS as it
// stands; a variable set to nothing counts as unset.
QString defaultEndpoint()
{
    const QString fromEnvironment = qEnvironmentVariable("NAVORIA_SIM_WINDOWS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/navoria-sim-windows");
}

} // namespace platform::simwindows
