// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the simulator is installed (from the registry entry that names its program)
// and which aircraft it is flying (from its configuration and situation files).

#include "kit/ProgramFlags.h"
#include "Registry.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reads the simulator's installation; never writes any of its files. The
// installation folder and the aircraft found are kept in the flags (simfolder,
// cachedaircraft), which must outlive this object, as must the registry.
class SimulatorInstallation
{
public:
    // The aircraft reported when no situation file can be found.
    static QString defaultAircraft() { return QStringLiteral("Cessna Skylane 182R RG"); }
    // The registry entry whose text holds the full path of the simulator program.
    static QString registryKey() { return QStringLiteral("Software\\CLASSES\\flight simulator"); }
    static QString registryValue() { return QStringLiteral("defaulticon"); }
    // Each kind of simulator's own entry: this key, the kind's name as the value,
    // the same text as the entry above.
    static QString kindsKey() { return QStringLiteral("Software\\Navoria\\Simulators"); }
    static QString programName() { return QStringLiteral("fltsim98.exe"); }
    static QString configName() { return QStringLiteral("fltsim98.cfg"); }

    SimulatorInstallation(const platform::Registry &registry, ProgramFlags &flags);

    // The text of a registry value; the empty string when the key cannot be
    // opened; platform::Registry::notString() when the value is missing or not text.
    QString readregistrystring(platform::RootKey root, const QString &keyPath,
                               const QString &valueName) const;

    // The installation folder, ending in a separator, also stored in simfolder;
    // the empty string (simfolder unchanged) when the entry is missing or does not
    // name the program. The program's name is found without regard to case; the
    // folder keeps the case it has in the entry.
    QString simulatorfolder();
    // The folder an entry's text names (ending where the program's name begins);
    // nothing when it does not name the program.
    static std::optional<QString> folderIn(const QString &entry);

    // The title of the aircraft the simulator is flying: from the temporary
    // situation file whenever it exists, else cachedaircraft once known, else from
    // the situation that fltsim98.cfg names. The default title when no situation
    // file can be found or the configuration has no situation line (or cannot be
    // read); the empty string when the installation folder cannot be found.
    QString currentaircraft();

    // The situation path (below the installation folder, without ".STN") that a
    // configuration's text names; empty when it has no situation line.
    static QString situationIn(const QByteArray &config);

private:
    const platform::Registry &m_registry;
    ProgramFlags &m_flags;
};
