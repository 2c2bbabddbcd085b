// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimOptions.h"

#include <QCommandLineParser>

// Reads the whole command line into one set of options, or returns nothing and puts a text for the
// user into error. Folders and the endpoint are passed on as typed, while the two numbers are
// converted and checked against their ranges here, so the code that flies does not test them
// again.
std::optional<SimOptions> SimOptions::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The flight simulator stand-in that Navoria flies."));
    parser.addHelpOption();
    const QCommandLineOption install(QStringLiteral("install"),
                                     QStringLiteral("Install the simulator into <folder> and end."),
                                     QStringLiteral("folder"));
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("Run the installation in <folder> (default: the program's folder)."),
        QStringLiteral("folder"));
    const QCommandLineOption acceleration(
        QStringLiteral("time-acceleration"),
        QStringLiteral("Run <n> times faster than real time, 1 to 256."), QStringLiteral("n"),
        QStringLiteral("1"));
    const QCommandLineOption windows(
        QStringLiteral("windows-endpoint"),
        QStringLiteral("Serve the windows on the local socket <path> (default: NAVORIA_SIM_WINDOWS "
                       "or the user's runtime folder)."),
        QStringLiteral("path"));
    const QCommandLineOption inFlight(
        QStringLiteral("in-flight"),
        QStringLiteral("Start airborne at <feet> at cruise speed with the autopilot on."),
        QStringLiteral("feet"));
    const QCommandLineOption blockRunways(
        QStringLiteral("block-runways"),
        QStringLiteral("Put an obstacle on every runway: a fast ground roll on one crashes."));
    parser.addOptions({install, folder, acceleration, windows, inFlight, blockRunways});
    // parse() leaves the outcome to the caller, whereas process() would print and end the program
    // itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // A request for help takes the same way out as an error: the help text goes into error and no
    // options are returned, so the caller prints it and ends.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }

    SimOptions options;
    // An option that was not given yields an empty string, which the users of these fields take as
    // their default.
    options.installFolder = parser.value(install);
    options.folder = parser.value(folder);
    options.windowsEndpoint = parser.value(windows);
    options.blockRunways = parser.isSet(blockRunways);
    bool isNumber = false;
    // Without the option the parser supplies its default "1". "256" passes, while "0", "257",
    // "2.5" and "fast" are refused.
    options.timeAcceleration = parser.value(acceleration).toInt(&isNumber);
    if (!isNumber || options.timeAcceleration < 1 || options.timeAcceleration > 256) {
        *error = QStringLiteral("the time acceleration must be a whole number from 1 to 256");
        return std::nullopt;
    }
    // Without the option inFlightFeet stays empty, and the flight begins on the ground.
    if (parser.isSet(inFlight)) {
        // Fractions are allowed here: 5000.5 is accepted, 99 and 45001 are not.
        const double feet = parser.value(inFlight).toDouble(&isNumber);
        if (!isNumber || feet < 100 || feet > 45000) {
            *error = QStringLiteral("the altitude of --in-flight must be 100 to 45000 feet");
            return std::nullopt;
        }
        options.inFlightFeet = feet;
    }
    return options;
}
