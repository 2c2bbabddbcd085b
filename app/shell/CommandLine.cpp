// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "automation/SimulatorInstallation.h"
#include "SimulatorChoice.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Turns the program's arguments into a CommandLine, or into printed text and an exit code, and can
// make a registry report a chosen simulator folder. readcommandline checks in a fixed order: parse
// errors, help, version, stray names, then the simulator option. Help and version go to stdout
// with code 0, while errors go to stderr with code 2. The registry wrapper answers one value
// itself and hands other reads to the registry beneath it.
void print(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text), stream);
    std::fflush(stream);
}

class SimulatorFolderRegistry : public platform::Registry
{
public:
    // The entry is built once, in the form of a program path followed by ",1". On Windows, folder
    // C:/Sim with a program called fs.exe would give C:\Sim\fs.exe,1. A relative folder is
    // resolved against the working directory at this moment.
    SimulatorFolderRegistry(const platform::Registry &base, const QString &folder)
        : m_base(base)
        , m_entry(QDir::toNativeSeparators(
                      QDir(folder).absoluteFilePath(SimulatorInstallation::programName())) +
                  QStringLiteral(",1"))
    {}

    QString readString(platform::RootKey root, const QString &keyPath,
                       const QString &valueName) const override
    {
        // Root, key and value name must all match; the same key under another root still goes to
        // the base. Case is ignored because Windows registry names ignore it.
        if (root == platform::RootKey::LocalMachine &&
            keyPath.compare(SimulatorInstallation::registryKey(), Qt::CaseInsensitive) == 0 &&
            valueName.compare(SimulatorInstallation::registryValue(), Qt::CaseInsensitive) == 0)
            return m_entry;
        return m_base.readString(root, keyPath, valueName);
    }

    // Navoria only reads the registry; the stand-in's installation writes it.
    bool writeString(platform::RootKey, const QString &, const QString &, const QString &) override
    {
        return false;
    }

private:
    const platform::Registry &m_base;
    QString m_entry;
};

} // namespace

QString navoriaversion()
{
    // QStringLiteral works at compile time, so NAVORIA_VERSION must expand to a string literal.
    return QStringLiteral(NAVORIA_VERSION);
}

std::optional<CommandLine> readcommandline(const QStringList &arguments, int *exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Navoria, a navigation companion for flight-simulator pilots."));
    // Qt's own help option would also offer --help-all, which needs the
    // application object this parse runs before.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    // Naming a value makes the option require one, so a bare --simulator at the end is a parse
    // error.
    const QCommandLineOption simulator(
        QStringLiteral("simulator"),
        QStringLiteral("Fly this simulator: %1, or the one installed in <folder>. Without "
                       "it, when more than one is installed, Navoria asks.")
            .arg(simulatorkinds().join(QStringLiteral(", "))),
        QStringLiteral("kind|folder"));
    parser.addOption(simulator);

    *exitCode = 0;
    // Without an application object Qt leaves a placeholder for the program name; the first
    // argument fills it, so /usr/bin/navoria shows as navoria.
    const QString usage = parser.helpText().replace(
        QStringLiteral("<executable_name>"),
        arguments.isEmpty() ? QStringLiteral("navoria") : QFileInfo(arguments.first()).fileName());
    // parse only reports failure, whereas process would end the program itself and bypass the exit
    // code.
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QStringLiteral("\n\n") + usage);
        *exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        print(stdout, usage);
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("Navoria %1\n").arg(navoriaversion()));
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        // Passing both texts to one arg call keeps a file name containing %2 from being filled in
        // as a placeholder.
        print(stderr, QStringLiteral("Navoria takes no file names: %1\n\n%2")
                          .arg(parser.positionalArguments().join(QLatin1Char(' ')), usage));
        *exitCode = 2;
        return std::nullopt;
    }

    CommandLine line;
    // Kinds are tried first, so a folder sharing a kind's name is read as the kind. If the option
    // is repeated, the last value counts.
    if (parser.isSet(simulator) &&
        simulatorkinds().contains(parser.value(simulator), Qt::CaseInsensitive)) {
        line.simulatorkind = parser.value(simulator).toLower();
    } else if (parser.isSet(simulator)) {
        line.simulatorfolder = parser.value(simulator);
        // A missing path and a plain file both fail this test.
        if (!QFileInfo(line.simulatorfolder).isDir()) {
            print(stderr, QStringLiteral("There is no simulator folder %1; --simulator takes "
                                         "%2 or an installation folder.\n")
                              .arg(QDir::toNativeSeparators(line.simulatorfolder),
                                   simulatorkinds().join(QStringLiteral(", "))));
            *exitCode = 2;
            return std::nullopt;
        }
    }
    return line;
}

std::unique_ptr<platform::Registry> registrynamingsimulator(const platform::Registry &base,
                                                            const QString &folder)
{
    return std::make_unique<SimulatorFolderRegistry>(base, folder);
}
