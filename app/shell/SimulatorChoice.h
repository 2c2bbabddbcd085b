// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which simulator Navoria flies when more than one is installed side by side.
// Each kind's installation writes an entry of its own besides the simulator's
// entry (which names the last one installed). Navoria flies the kind the command
// line names; with none named and one kind installed, that one; with several,
// the user is asked, the kind flown last offered first; with none of these
// entries (an older installation) the simulator's entry as ever.

#include "Registry.h"

#include <QList>
#include <QString>
#include <QStringList>

struct InstalledSimulator
{
    QString name;   // the kind, as the command line names it
    QString folder; // its installation, ending in a separator
};

struct SimulatorChoice
{
    enum class Outcome
    {
        SimulatorEntry, // none of the kinds' entries: the simulator's own entry
        Fly,            // fly the installation in folder
        Ask,            // ask the user among offered
        NotInstalled    // the kind asked for is not installed
    };
    Outcome outcome = Outcome::SimulatorEntry;
    InstalledSimulator chosen;         // Fly
    QList<InstalledSimulator> offered; // Ask: the one to offer first comes first
};

// The kinds of simulator Navoria knows, as the command line names them.
QStringList simulatorkinds();
// What the user calls a kind ("FlightGear", ...).
QString simulatortitle(const QString &kind);

// The kinds whose entry names an installed program, in simulatorkinds()'s order.
QList<InstalledSimulator> installedsimulators(const platform::Registry &registry);

// asked: the kind the command line names (empty: none); last: the kind flown last.
SimulatorChoice choosesimulator(const QList<InstalledSimulator> &installed, const QString &asked,
                                const QString &last);

// The kind flown last, which the user chose by its name; empty when none is kept.
QString lastsimulator(const platform::Registry &registry);
bool rememberlastsimulator(platform::Registry &registry, const QString &kind);

// Said when the kind asked for is not installed.
QString notinstalledtext(const QString &asked, const QList<InstalledSimulator> &installed);
