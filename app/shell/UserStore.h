// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the location store lives. Run from its build folder, Navoria edits the
// store beside the program. An installed program folder is shared and read-only,
// so there the user gets a private copy in their data folder, made on the first
// start and kept across upgrades; a different shipped store is offered, never
// forced over the user's edits.

#include <QString>

class QWidget;

// The file beside an installed program that says its folder is shared.
QString installedLayoutFile();

// True when programfolder (ending in a separator) is an installed one.
bool isinstalledlayout(const QString &programfolder);

// The store to open. For a build folder, the one beside the program; for an
// installed one, the copy in userfolder, made or refreshed from the shipped
// store as needed (asking through the program's message boxes before replacing
// an edited copy). Empty, with a sentence in *error, when no copy can be made.
QString preparelocationstore(const QString &programfolder, const QString &userfolder,
                             QWidget *owner, QString *error);

// The user's data folder for Navoria ($XDG_DATA_HOME/navoria on Linux).
QString userdatafolder();
