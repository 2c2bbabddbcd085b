// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimProgram.h"

#include "AircraftTable.h"
#include "Installation.h"
#include "Platform.h"
#include "PublishedWindows.h"
#include "SimLog.h"
#include "SimMainWindow.h"
#include "SimOptions.h"
#include "SimServing.h"
#include "SimSession.h"
#include "TerminationSignal.h"
#include "WindowService.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace SimProgram {

namespace {

// Picks the mode from the raw arguments, creates the kind of Qt application that mode needs, and
// only then parses the command line and calls install() or fly(). The exit code is 2 when parsing
// returns no options, which includes a request for help, 1 for a failed installation and 0 for a
// finished one; flying returns the code of the event loop.
void print(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

int install(const SimOptions &options)
{
    const QString &folder = options.installFolder;
    const InstallSources sources{QCoreApplication::applicationFilePath(),
                                 QCoreApplication::applicationDirPath(), AircraftTable::titles(),
                                 AircraftTable::defaultAircraft().title, QStringLiteral("standin")};
    QString error;
    if (!Installation::install(folder, sources, *platform::systemRegistry(), &error)) {
        print(QStringLiteral("fltsim98: the installation failed: %1").arg(error));
        return 1;
    }
    print(QStringLiteral("fltsim98: installed in %1").arg(Installation(folder).folder()));
    return 0;
}

int fly(const SimOptions &options)
{
    const Installation installation(
        options.folder.isEmpty() ? QCoreApplication::applicationDirPath() : options.folder);
    // Locals are destroyed in reverse order, so the window and the window service go before the
    // session, and the log, which the session refers to, outlives them all.
    SimLog log;
    log.setFile(installation.logPath());

    SimSession session(installation, log);
    session.prepare();
    // Without an endpoint no modules are started, but the flight goes on.
    if (const QString endpoint = SimServing::linkEndpoint(log); !endpoint.isEmpty())
        session.startModules(endpoint);
    // This comes after prepare(), because flyAt() climbs from the position and heading at which
    // the aircraft was placed.
    if (options.inFlightFeet)
        session.flyAt(*options.inFlightFeet);
    session.simulation().setRunwaysBlocked(options.blockRunways);

    SimMainWindow window(session);
    window.show();

    PublishedWindows published;
    WindowService service(published);
    SimServing::serveWindows(service, options.windowsEndpoint, log);

    TerminationSignal::quitOnSignal(&window);
    // The step timer started here fires only once exec() runs the event loop.
    session.run(options.timeAcceleration);
    return QApplication::exec();
}

} // namespace

template <typename Application> int runWith(int argc, char *argv[], int (*mode)(const SimOptions &))
{
    // The application object has to exist before QCoreApplication::arguments() can be read.
    Application application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fltsim98"));
    QString error;
    const std::optional<SimOptions> options =
        SimOptions::parse(QCoreApplication::arguments(), &error);
    if (!options) {
        print(error);
        return 2;
    }
    return mode(*options);
}

int run(int argc, char *argv[])
{
    // The mode must be known before there is an application, so the parser cannot be asked yet.
    // Comparing nine characters matches both "--install" and "--install=folder"; the full check
    // follows in SimOptions::parse().
    const bool installing = std::any_of(argv + 1, argv + argc, [](const char *argument) {
        return std::strncmp(argument, "--install", 9) == 0;
    });
    if (installing)
        return runWith<QCoreApplication>(argc, argv, &install);
    return runWith<QApplication>(argc, argv, &fly);
}

} // namespace SimProgram
