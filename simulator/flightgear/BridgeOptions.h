// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FlightGear bridge's command line.

#include <QString>
#include <QStringList>

#include <optional>

struct BridgeOptions
{
    // --install <folder>: lay out an installation there (this program as
    // fltsim98.exe) and end.
    QString installFolder;
    // --write-protocol <file>: write FlightGear's generic protocol file and end.
    QString protocolFile;
    // --write-autopilot <file>: write Navoria's controllers for FlightGear and end.
    QString autopilotFile;
    // --folder <folder>: the installation to run; the program's own folder otherwise.
    QString folder;
    // --windows-endpoint <path>: where the window socket is served; empty for the default.
    QString windowsEndpoint;
    // --fg-protocol <file>: the generic protocol file FlightGear was started with
    // (default: FlightGear/Protocol/navoria.xml in the installation).
    QString protocolPath;
    // --fg-aircraft <name>: the FlightGear aircraft expected (until FlightGear names its own).
    QString aircraft = QStringLiteral("c172p");
    // --fg-airports <file>: FlightGear's airport data, whose runways the landing
    // lands on (default: FlightGear's own apt.dat.gz).
    QString airportsFile;
    quint16 propsPort = 5401;
    quint16 genericPort = 5402;

    // Nothing, with the reason (or the help) in error, for a command line that cannot be used.
    static std::optional<BridgeOptions> parse(const QStringList &arguments, QString *error);
};
