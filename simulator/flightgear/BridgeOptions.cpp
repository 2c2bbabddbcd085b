// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeOptions.h"

#include "FgAirports.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// Turns the command line into a BridgeOptions, or into nothing plus a text for the user. Qt's
// parser splits the arguments and fills in defaults, then the aircraft name and both ports are
// checked before any options are returned. Port numbers are read as int and range-checked before
// they are narrowed, so 70000 is refused and does not wrap to 4464. The aircraft and ports are
// checked in every mode, so a bad port also stops a command that only writes a file.
std::optional<quint16> port(const QString &text)
{
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    if (!isNumber || value < 1 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

} // namespace

// On failure error is written through without a null check, so the caller must pass a valid
// pointer; on success it is left untouched. Requested help is returned like a failure, with the
// help text in error.
std::optional<BridgeOptions> BridgeOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stands where the simulator stands, serving a running FlightGear's variables."));
    parser.addHelpOption();
    const QCommandLineOption install(QStringLiteral("install"),
                                     QStringLiteral("Install the bridge into <folder> and end."),
                                     QStringLiteral("folder"));
    const QCommandLineOption protocol(
        QStringLiteral("write-protocol"),
        QStringLiteral("Write FlightGear's generic protocol file to <file> and end."),
        QStringLiteral("file"));
    const QCommandLineOption autopilot(
        QStringLiteral("write-autopilot"),
        QStringLiteral("Write Navoria's controllers for FlightGear (an autopilot configuration "
                       "file) to <file> and end."),
        QStringLiteral("file"));
    // This option has no default value for the parser, so leaving it out gives an empty string.
    // The serving code takes that as the program's own folder.
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("Run the installation in <folder> (default: the program's folder)."),
        QStringLiteral("folder"));
    const QCommandLineOption windows(
        QStringLiteral("windows-endpoint"),
        QStringLiteral("Serve the windows on the local socket <path> (default: NAVORIA_SIM_WINDOWS "
                       "or the user's runtime folder)."),
        QStringLiteral("path"));
    const QCommandLineOption protocolPath(
        QStringLiteral("fg-protocol"),
        QStringLiteral("The generic protocol file FlightGear was started with, whose secret its "
                       "packets carry (default: FlightGear/Protocol/navoria.xml in the folder)."),
        QStringLiteral("file"));
    // The default given to the parser is the one that counts here: value() returns it when the
    // option is missing, and it then overwrites the member's initial value from the header. The
    // two ports work the same way, so a changed default has to be changed in both places and in
    // the help text.
    const QCommandLineOption aircraft(
        QStringLiteral("fg-aircraft"),
        QStringLiteral(
            "The FlightGear aircraft flown, until FlightGear reports it (default c172p)."),
        QStringLiteral("name"), QStringLiteral("c172p"));
    const QCommandLineOption props(
        QStringLiteral("fg-props-port"),
        QStringLiteral("FlightGear's property interface on 127.0.0.1:<port> (default 5401)."),
        QStringLiteral("port"), QStringLiteral("5401"));
    const QCommandLineOption generic(
        QStringLiteral("fg-generic-port"),
        QStringLiteral("Receive FlightGear's generic output on 127.0.0.1:<port> (default 5402)."),
        QStringLiteral("port"), QStringLiteral("5402"));
    const QCommandLineOption airports(
        QStringLiteral("fg-airports"),
        QStringLiteral("FlightGear's airport data, whose runways the landing lands on "
                       "(default %1).")
            .arg(fg::FgAirports::defaultFile()),
        QStringLiteral("file"), fg::FgAirports::defaultFile());
    parser.addOptions({install, protocol, autopilot, folder, windows, protocolPath, aircraft, props,
                       generic, airports});
    // parse() only reports errors, where process() would print and end the program itself. An
    // unknown option is found before help is looked at, so it wins over --help on the same line.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }

    BridgeOptions options;
    options.installFolder = parser.value(install);
    options.protocolFile = parser.value(protocol);
    options.autopilotFile = parser.value(autopilot);
    options.folder = parser.value(folder);
    options.windowsEndpoint = parser.value(windows);
    options.protocolPath = parser.value(protocolPath);
    options.aircraft = parser.value(aircraft);
    options.airportsFile = parser.value(airports);
    // At least one and at most 64 letters, digits, underscores, dots or hyphens are accepted, so
    // an empty name, a space or a path separator is refused. The expression is static and so is
    // built only once.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    if (!name.match(options.aircraft).hasMatch()) {
        *error = QStringLiteral("the aircraft must be a FlightGear aircraft name such as c172p");
        return std::nullopt;
    }
    // Both ports are converted before either is tested, so one message covers both, and the
    // dereferences below are reached only when both hold a value.
    const std::optional<quint16> propsPort = port(parser.value(props));
    const std::optional<quint16> genericPort = port(parser.value(generic));
    if (!propsPort || !genericPort) {
        *error = QStringLiteral("a port must be a whole number from 1 to 65535");
        return std::nullopt;
    }
    options.propsPort = *propsPort;
    options.genericPort = *genericPort;
    return options;
}
