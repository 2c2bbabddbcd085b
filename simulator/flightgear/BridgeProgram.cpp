// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeProgram.h"

#include "AircraftTable.h"
#include "BridgeOptions.h"
#include "BridgeSession.h"
#include "BridgeWindow.h"
#include "FgProtocolFile.h"
#include "Installation.h"
#include "Platform.h"
#include "PublishedWindows.h"
#include "SimLog.h"
#include "SimServing.h"
#include "TerminationSignal.h"
#include "WindowService.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace BridgeProgram {

namespace {

// Chooses one mode from the command line, runs it and returns the exit code: 0 for success, 1 for
// a failed job, 2 for a command line that gives nothing to run. The modes that only write files or
// install do their work and return without an event loop. Serving builds the log, the session and
// its windows on the stack in order of dependence and stays in the event loop until the program
// quits. Messages of the short modes go to standard error, while serving reports to the log.
void print(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

// The FlightGear aircraft name is first mapped to a profile, whose title is handed to the
// installation along with the full list of titles. Both names are printed so the user can see
// which title stands for the aircraft.
int install(const BridgeOptions &options)
{
    const QString &folder = options.installFolder;
    const fg::AircraftProfile profile = fg::FgPropertyTable::profileFor(options.aircraft);
    const InstallSources sources{QCoreApplication::applicationFilePath(),
                                 QCoreApplication::applicationDirPath(), AircraftTable::titles(),
                                 profile.title, QStringLiteral("flightgear")};
    QString error;
    if (!Installation::install(folder, sources, *platform::systemRegistry(), &error)) {
        print(QStringLiteral("fgbridge: the installation failed: %1").arg(error));
        return 1;
    }
    print(QStringLiteral("fgbridge: installed in %1 for FlightGear's %2 (as \"%3\")")
              .arg(Installation(folder).folder(), options.aircraft, profile.title));
    return 0;
}

int writeProtocol(const BridgeOptions &options)
{
    QString error;
    if (!fg::FgProtocolFile::write(options.protocolFile, &error)) {
        print(QStringLiteral("fgbridge: %1").arg(error));
        return 1;
    }
    return 0;
}

// The controllers are a Qt resource built into the program, copied out byte for byte.
int writeAutopilot(const BridgeOptions &options)
{
    QFile source(QStringLiteral(":/flightgear/navoria-autopilot.xml"));
    QSaveFile file(options.autopilotFile);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If an earlier
    // condition fails, the commit is not reached and a file already at the target stays as it was.
    if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly) ||
        file.write(source.readAll()) != source.size() || !file.commit()) {
        print(QStringLiteral("fgbridge: cannot write %1: %2")
                  .arg(options.autopilotFile, file.errorString()));
        return 1;
    }
    return 0;
}

// The secret FlightGear's packets carry. Where no protocol file is yet, FlightGear
// cannot have been started with one: a new one is written for its next start.
QByteArray feedMarker(const BridgeOptions &options, const Installation &installation, SimLog &log)
{
    const QString path = options.protocolPath.isEmpty()
                             ? fg::FgProtocolFile::pathIn(installation.folder())
                             : options.protocolPath;
    QString error;
    // exists() follows links and is false for a link whose target is missing. Testing for a link
    // first sends that case to the reading branch, so no new file is written through or over the
    // link.
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path)) {
        const std::optional<QByteArray> marker = fg::FgProtocolFile::write(path, &error);
        log.report(marker ? QStringLiteral("wrote FlightGear's protocol file %1; start FlightGear "
                                           "with it (--generic=socket,out,20,127.0.0.1,<port>,"
                                           "udp,navoria)")
                                .arg(path)
                          : error);
        return marker.value_or(QByteArray());
    }
    const std::optional<QByteArray> marker = fg::FgProtocolFile::readMarker(path, &error);
    if (!marker)
        log.report(error + QStringLiteral("; FlightGear's output is not taken"));
    // A failed read or write gives an empty marker and not an end of the program: the session
    // still starts, and the log tells why.
    return marker.value_or(QByteArray());
}

// The declaration order matters, since locals are destroyed in reverse: the log and the
// installation outlive the session that refers to them, the session outlives its window, and the
// published windows outlive their service.
int serve(const BridgeOptions &options)
{
    const Installation installation(
        options.folder.isEmpty() ? QCoreApplication::applicationDirPath() : options.folder);
    SimLog log;
    log.setFile(installation.logPath());

    fg::BridgeSession session(installation, log, options.aircraft);
    // The marker is set before start(), which opens the port, so the feed has it before the first
    // packet can arrive.
    session.feed().setMarker(feedMarker(options, installation, log));
    QString error;
    if (!session.start(options.genericPort, options.propsPort, &error)) {
        log.report(error);
        return 1;
    }
    session.readAirports(options.airportsFile);
    // With an empty endpoint the session is left without one, and its supervision then returns at
    // once, so the link is not served.
    if (const QString endpoint = SimServing::linkEndpoint(log); !endpoint.isEmpty())
        session.setLinkEndpoint(endpoint);

    fg::BridgeWindow window(session);
    window.setVisible(session.linkServed());

    PublishedWindows published;
    WindowService service(published);
    SimServing::serveWindows(service, options.windowsEndpoint, log);

    TerminationSignal::quitOnSignal(&window);
    return QApplication::exec();
}

} // namespace

int run(int argc, char *argv[])
{
    // The kind of application object must be chosen before Qt can parse anything, so the raw
    // arguments are scanned first. Prefixes are compared so that both "--install folder" and
    // "--install=folder" match; the numbers are the lengths of the option names.
    const bool windowless = std::any_of(argv + 1, argv + argc, [](const char *argument) {
        return std::strncmp(argument, "--install", 9) == 0 ||
               std::strncmp(argument, "--write-protocol", 16) == 0 ||
               std::strncmp(argument, "--write-autopilot", 17) == 0 ||
               std::strcmp(argument, "--help") == 0;
    });
    // The short modes get a QCoreApplication, which needs no display, so they also run from a
    // script or a console session. The pointer lives in run(), so the application outlasts
    // everything serve() builds.
    std::unique_ptr<QCoreApplication> application;
    if (windowless)
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fgbridge"));
    QString error;
    const std::optional<BridgeOptions> options =
        BridgeOptions::parse(QCoreApplication::arguments(), &error);
    if (!options) {
        print(error);
        return 2;
    }
    // The first mode found wins: with both an install folder and a protocol file given, only the
    // installation is done.
    if (!options->installFolder.isEmpty())
        return install(*options);
    if (!options->protocolFile.isEmpty())
        return writeProtocol(*options);
    if (!options->autopilotFile.isEmpty())
        return writeAutopilot(*options);
    // Reached without a QApplication when the scan saw a short mode but its value was empty, as
    // with "--install=". Serving needs widgets, so the program ends here.
    if (!qobject_cast<QApplication *>(application.get())) {
        print(QStringLiteral("fgbridge: nothing to do"));
        return 2;
    }
    return serve(*options);
}

} // namespace BridgeProgram
