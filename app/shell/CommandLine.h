// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: --help, --version and --simulator KIND|FOLDER. It is
// read before the application object exists, so that --help and --version work
// in a terminal without a display.

#include "Registry.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The release, as --version prints it.
QString navoriaversion();

struct CommandLine
{
    QString simulatorfolder; // empty: the one the registry names
    QString simulatorkind;   // the kind of simulator asked for; empty: none
};

// What the command line asks for. With --help, --version or an error, the text
// is printed and *exitCode says how the program ends; the result is then empty.
std::optional<CommandLine> readcommandline(const QStringList &arguments, int *exitCode);

// A registry that names folder as the simulator's installation and passes every
// other read to base, which must outlive it. It refuses writes.
std::unique_ptr<platform::Registry> registrynamingsimulator(const platform::Registry &base,
                                                            const QString &folder);
