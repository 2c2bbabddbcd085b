// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program over the fixture store (FixtureStore.h): its hub on a
// stand-in desktop, loaded from a temporary folder, every message box answered Ok.

#include "shell/ProgramHub.h"

#include <QString>
#include <QTemporaryDir>

class FixtureProgram
{
public:
    FixtureProgram();

    // Writes the store and loads the program from it; false with the reason
    // when either fails.
    bool load(QString *error);

    ProgramHub &hub() { return m_hub; }

private:
    QTemporaryDir m_folder;
    ProgramHub m_hub;
};
