// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator program's command line.

#include <QString>
#include <QStringList>

#include <optional>

struct SimOptions
{
    // --install <folder>: lay out an installation there and end.
    QString installFolder;
    // --folder <folder>: the installation to run; the program's own folder otherwise.
    QString folder;
    // --time-acceleration <1..256>: simulated steps per real step.
    int timeAcceleration = 1;
    // --windows-endpoint <path>: where the window socket is served; empty for the default.
    QString windowsEndpoint;
    // --in-flight <feet>: start airborne at that altitude with the autopilot on.
    std::optional<double> inFlightFeet;
    // --block-runways: something lies on every runway, so a ground roll faster
    // than a walking pace ends in a crash while crash detection is on (for tests).
    bool blockRunways = false;

    // Nothing, with the reason in error, for a command line that cannot be used.
    static std::optional<SimOptions> parse(const QStringList &arguments, QString *error);
};
