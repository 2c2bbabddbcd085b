// SPDX-License-Identifier: GPL-3.0-or-later
// Navoria: a navigation companion for flight-simulator pilots. It starts at the
// title screen, which hands over to the heading strip, the program's hub.

#include "kit/MessageBox.h"
#include "Platform.h"
#include "shell/CommandLine.h"
#include "shell/fomsimchoice.h"
#include "shell/fomtitle.h"
#include "shell/MapAssembly.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "shell/SimulatorChoice.h"
#include "shell/SingleInstance.h"
#include "shell/UserStore.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int exitCode = 0;
    const std::optional<CommandLine> line = readcommandline(arguments, &exitCode);
    if (!line)
        return exitCode;
    // The kind of simulator to fly, when several may be installed side by side;
    // a folder named on the command line is flown as it is. The start-up's
    // services read the same registry afterwards.
    platform::Registry &registry = StartupServices::systemRegistry();
    const QList<InstalledSimulator> installed = installedsimulators(registry);
    SimulatorChoice choice;
    if (line->simulatorfolder.isEmpty())
        choice = choosesimulator(installed, line->simulatorkind, lastsimulator(registry));
    if (choice.outcome == SimulatorChoice::Outcome::NotInstalled) {
        std::fputs(qPrintable(notinstalledtext(line->simulatorkind, installed) + u'\n'), stderr);
        return 2;
    }

    // Staying on top, finding the simulator's window and the global keys need
    // X11: on a Wayland desktop (which may name Wayland for every Qt program)
    // Navoria runs through XWayland when it can.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform.startsWith("wayland")) &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Navoria draws nothing with OpenGL. Left on, the title animation's video
    // output would load the desktop's OpenGL driver (with a software renderer,
    // some 70 MB) for four seconds and keep it for the program's life; without
    // it the frames are converted on the processor.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Navoria"));
    QApplication::setApplicationVersion(navoriaversion());
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SingleInstance::runtimeFolder());
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::Forwarded:
        return 0;
    case SingleInstance::Claim::Failed:
        messagebox(nullptr, instance.error(), boxstyle::Critical,
                   QStringLiteral("'Navoria' - Error Occurred"));
        return 1;
    }

    QString simulatorfolder = line->simulatorfolder;
    if (choice.outcome == SimulatorChoice::Outcome::Ask) {
        fomsimchoice dialog(choice.offered);
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        choice.chosen = dialog.chosen();
    }
    if (!choice.chosen.folder.isEmpty()) {
        simulatorfolder = choice.chosen.folder;
        // Offered first next time the user is asked.
        if (choice.outcome == SimulatorChoice::Outcome::Ask || !line->simulatorkind.isEmpty())
            rememberlastsimulator(registry, choice.chosen.name);
    }

    StartupServices services = StartupServices::system();
    std::unique_ptr<platform::Registry> namingSimulator;
    if (!simulatorfolder.isEmpty()) {
        namingSimulator = registrynamingsimulator(*services.registry, simulatorfolder);
        services.registry = namingSimulator.get();
    }

    ProgramHub strip;
    auto *title = new fomtitle(strip.flags());
    switch (title->load(QCoreApplication::applicationDirPath(), std::move(services))) {
    case StartupOutcome::Continue:
        break;
    case StartupOutcome::EndAfterFatal:
    case StartupOutcome::EndNotAnswering:
    case StartupOutcome::EndLinkFailed:
        delete title;
        return 1;
    default:
        delete title;
        return 0;
    }

    title->handOver = [&strip, &instance, title] {
        QString error;
        ProgramFlags &flags = strip.flags();
        flags.storefile =
            preparelocationstore(flags.programfolder, userdatafolder(), title, &error);
        if (flags.storefile.isEmpty() || !strip.load(flags.programfolder, &error, title)) {
            messagebox(title, error, boxstyle::Critical,
                       QStringLiteral("'Navoria' - Error Occurred"));
            QCoreApplication::exit(1);
            return;
        }
        ShellCommands::attach(strip, ShellServices::system());
        // A later start brings back the screen the tray icon would.
        instance.comeForward = [&strip] { strip.showcurrent(); };
        MapAssembly::attach(strip);
    };
    title->show();
    return QApplication::exec();
}
