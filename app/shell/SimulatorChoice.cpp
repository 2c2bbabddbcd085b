// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatorChoice.h"

#include "automation/SimulatorInstallation.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Navoria's own key under the user's root, where the last choice is kept.
const QString ProgramKey = QStringLiteral("Software\\Navoria");
const QString LastValue = QStringLiteral("simulator");

// The order here is the order of installedsimulators and so of the choices offered. Each string is
// also the registry value name looked up for that kind.
const QStringList Kinds{QStringLiteral("standin"), QStringLiteral("flightgear")};

bool sameKind(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives -1 when the kind is absent or empty, which choosesimulator tells apart from position 0.
qsizetype indexOfKind(const QList<InstalledSimulator> &installed, const QString &kind)
{
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&kind](const auto &one) { return sameKind(one.name, kind); });
    return found == installed.end() ? -1 : found - installed.begin();
}

} // namespace

QStringList simulatorkinds()
{
    return Kinds;
}

QString simulatortitle(const QString &kind)
{
    if (sameKind(kind, QStringLiteral("standin")))
        return QStringLiteral("The stand-in simulator");
    if (sameKind(kind, QStringLiteral("flightgear")))
        return QStringLiteral("FlightGear, through its bridge");
    return kind;
}

QList<InstalledSimulator> installedsimulators(const platform::Registry &registry)
{
    QList<InstalledSimulator> installed;
    for (const QString &kind : Kinds) {
        // A missing entry becomes an empty folder and is skipped below. The program name is
        // appended directly, which relies on the folder ending in a separator.
        const QString folder = SimulatorInstallation::folderIn(
                                   registry.readString(platform::RootKey::LocalMachine,
                                                       SimulatorInstallation::kindsKey(), kind))
                                   .value_or(QString());
        // An entry left behind by a folder since removed offers nothing to fly.
        if (!folder.isEmpty() &&
            QFileInfo(folder + SimulatorInstallation::programName()).isExecutable())
            installed.append({kind, folder});
    }
    return installed;
}

SimulatorChoice choosesimulator(const QList<InstalledSimulator> &installed, const QString &asked,
                                const QString &last)
{
    SimulatorChoice choice;
    // A kind named on the command line settles the matter: if it is not installed the outcome is
    // NotInstalled, even when another kind could fly.
    if (!asked.isEmpty()) {
        const qsizetype at = indexOfKind(installed, asked);
        choice.outcome =
            at < 0 ? SimulatorChoice::Outcome::NotInstalled : SimulatorChoice::Outcome::Fly;
        if (at >= 0)
            choice.chosen = installed.at(at);
        return choice;
    }
    // The outcome is still its default, SimulatorEntry, so the caller falls back to the
    // simulator's own entry.
    if (installed.isEmpty())
        return choice;
    if (installed.size() == 1) {
        choice.outcome = SimulatorChoice::Outcome::Fly;
        choice.chosen = installed.first();
        return choice;
    }
    choice.outcome = SimulatorChoice::Outcome::Ask;
    choice.offered = installed;
    // With standin and flightgear installed and flightgear flown last, at is 1 and the move gives
    // flightgear, standin. At 0 the kind already leads, and at -1 the last kind is unknown or
    // gone, so the order stays.
    if (const qsizetype at = indexOfKind(installed, last); at > 0)
        choice.offered.move(at, 0);
    return choice;
}

QString lastsimulator(const platform::Registry &registry)
{
    const QString kind = registry.readString(platform::RootKey::CurrentUser, ProgramKey, LastValue);
    // notString() stands for a value that could not be read as text; turning it into an empty
    // string lets choosesimulator treat it as no earlier choice.
    return kind == platform::Registry::notString() ? QString() : kind;
}

bool rememberlastsimulator(platform::Registry &registry, const QString &kind)
{
    return registry.writeString(platform::RootKey::CurrentUser, ProgramKey, LastValue, kind);
}

// Builds two sentences, the first depending on whether the kind is known at all. Asking for
// "flightgear" with only standin installed gives "FlightGear, through its bridge is not installed.
// Installed: standin." The list uses the kinds' own names rather than their titles, because those
// are what the command line takes.
QString notinstalledtext(const QString &asked, const QList<InstalledSimulator> &installed)
{
    QStringList names;
    for (const InstalledSimulator &one : installed)
        names << one.name;
    const QString known = simulatorkinds().contains(asked, Qt::CaseInsensitive)
                              ? QStringLiteral("%1 is not installed.").arg(simulatortitle(asked))
                              : QStringLiteral("There is no simulator called %1.").arg(asked);
    return known + QLatin1Char(' ') +
           (names.isEmpty()
                ? QStringLiteral("No simulator is installed.")
                : QStringLiteral("Installed: %1.").arg(names.join(QStringLiteral(", "))));
}
