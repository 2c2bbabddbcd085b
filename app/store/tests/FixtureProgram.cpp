// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureProgram.h"

#include "FakeDesktop.h"
#include "FixtureStore.h"
#include "kit/MessageBox.h"

// Puts the program's hub on a fake desktop; loading then writes a fixture store into the temporary
// folder and loads the hub from it.
FixtureProgram::FixtureProgram()
    : m_hub(std::make_unique<platform::FakeDesktop>())
{}

bool FixtureProgram::load(QString *error)
{
    if (writeFixtureStore(m_folder.path()).isEmpty()) {
        *error = QStringLiteral("The fixture store cannot be written in %1").arg(m_folder.path());
        return false;
    }
    // Set before the hub loads, so that boxes shown during loading are answered too.
    setMessageAnswerer([](const ShownMessage &) { return boxanswer::Ok; });
    return m_hub.load(m_folder.path(), error);
}
