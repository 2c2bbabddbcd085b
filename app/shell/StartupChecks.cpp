// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupChecks.h"

#include "automation/SimulatorInstallation.h"
#include "automation/SimulatorWindow.h"
#include "kit/MessageBox.h"
#include "Platform.h"
#include "SimbridgeControl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// Modules older than this predate the link's current protocol.
QDateTime firstCurrentModuleDate()
{
    // Local midnight, compared with the module's own modification time: a file stamped 1 October
    // 1997 at 23:59 is outdated, one stamped 2 October at 00:00 is current.
    return QDateTime(QDate(1997, 10, 2), QTime(0, 0));
}

// An empty folder becomes a lone "/", which run() takes as the sign that no installation was
// found.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Two parts of a message, set apart as the startup's messages are.
QString joined(const QString &first, const QString &second)
{
    return first + QStringLiteral("\r\r") + second;
}

// The literals are read as Latin-1, so texts passed this way should stay within plain ASCII.
QString joined(const char *first, const char *second)
{
    return joined(QString::fromLatin1(first), QString::fromLatin1(second));
}

} // namespace

// The parts are simply strung together: "/fs98/" gives "/fs98/Modules/FS6IPC.dll", but "/fs98"
// would give "/fs98Modules/FS6IPC.dll".
QString installedModulePath(const QString &simfolder)
{
    return simfolder + QStringLiteral("Modules/FS6IPC.dll");
}

QString shippedModulePath(const QString &programfolder)
{
    return programfolder + QStringLiteral("Coms Dll/FS6IPC.dll");
}

ModuleState moduleState(const QString &path)
{
    const QFileInfo module(path);
    // These tests come before the date is read, because a missing file has no valid modification
    // time to compare.
    if (!module.isFile() || !module.isReadable() || module.size() == 0)
        return ModuleState::Absent;
    // Only the file's date is judged; its contents are not looked at.
    return module.lastModified() < firstCurrentModuleDate() ? ModuleState::Outdated
                                                            : ModuleState::Current;
}

bool installModule(const QString &installed, const QString &shipped)
{
    // The simulator's own folder must exist; only its Modules folder is made here.
    const QDir modules = QFileInfo(installed).dir();
    QDir simulator = modules;
    // cdUp() fails when the parent folder does not exist, and mkdir() makes a single level, so a
    // wrong simulator folder is never created by accident.
    if (!modules.exists() && !(simulator.cdUp() && simulator.mkdir(modules.dirName())))
        return false;
    // The source is checked before the installed file is removed, so a missing shipped module
    // leaves the old one in place.
    if (!QFileInfo(shipped).isFile())
        return false;
    // QFile::copy() refuses to overwrite, so the file already there has to go first.
    if (QFileInfo::exists(installed) && !QFile::remove(installed))
        return false;
    return QFile::copy(shipped, installed);
}

// Made on the first call and kept until the program ends, so the reference and the pointer that
// system() takes from it stay good for every StartupServices.
platform::Registry &StartupServices::systemRegistry()
{
    static const std::unique_ptr<platform::Registry> registry = platform::systemRegistry();
    return *registry;
}

StartupServices StartupServices::system()
{
    // Static because the returned services hold only a plain pointer to it and may be copied
    // freely.
    static const std::unique_ptr<platform::DesktopWindows> windows =
        platform::otherProgramWindows();
    static QElapsedTimer clock;
    // Started on the first call only, so a later call does not move the zero point under a wait
    // that is already being timed.
    if (!clock.isValid())
        clock.start();

    StartupServices services;
    services.registry = &systemRegistry();
    services.windows = windows.get();
    services.startProgram = [](const QString &program, const QString &folder) {
        return platform::startDetached(program, {}, folder);
    };
    services.clockMs = [] { return clock.elapsed(); };
    // The nested event loop keeps clicks and repaints working during the pause; that is how
    // stopWaiting() can be called while run() has not yet returned.
    services.wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    services.letEventsRun = [] { QCoreApplication::processEvents(); };
    return services;
}

// One text serves several causes: no installation found, a module that could not be installed, and
// a simulator that could not be started.
QString StartupChecks::fatalText()
{
    return joined("For this error to have occurred means that something serious is amiss with "
                  "Microsoft Flight Simulator 98.",
                  "You may need to re-install Microsoft Flight Simulator 98 again before running "
                  "'Navoria''.  Thank you..");
}

QString StartupChecks::setUpText()
{
    return joined(
        "Welcome and thank you for choosing 'Navoria' as your navigational Add-on for Microsoft "
        "Flight Simulator 98.",
        "'Navoria' needs to set up communications with Microsoft Flight Simulator 98.  This will "
        "only take a moment and will only need to be done again if Microsoft Flight Simulator 98 "
        "is re-installed  Please press the (Ok) button, shut down Microsoft Flight Simulator 98 "
        "and then finally load 'Navoria' up again.  Thank you.");
}

QString StartupChecks::notAnsweringText()
{
    return joined("Microsoft Flight Simulator 98 is running but does not answer: it may be stopped "
                  "or too busy.  'Navoria' will not start a second copy of it.",
                  "Please let Microsoft Flight Simulator 98 run on, or shut it down, and then load "
                  "'Navoria' up again.  Thank you.");
}

// The template puts a full stop after the reason, so why should come without one. An empty why
// reads "The link does not answer."
QString StartupChecks::linkFailedText(const QString &why)
{
    return joined(QStringLiteral("Microsoft Flight Simulator 98 is running, but 'Navoria' cannot "
                                 "talk to it through FS6IPC.dll.  %1.")
                      .arg(why.isEmpty() ? QStringLiteral("The link does not answer") : why),
                  QStringLiteral("Please shut down Microsoft Flight Simulator 98 and then load "
                                 "'Navoria' up again.  Thank you."));
}

QString StartupChecks::registryDamagedText(const QString &problem)
{
    return joined(QStringLiteral("Microsoft Flight Simulator 98's installation cannot be found: "
                                 "the registry that names it is damaged.  %1.")
                      .arg(problem),
                  QStringLiteral("Please mend or remove that line; installing Microsoft Flight "
                                 "Simulator 98 again writes its entry anew.  Thank you."));
}

// The registry, the windows and the four functions in services are used without a test, so all of
// them must be set before they are handed over.
StartupChecks::StartupChecks(StartupServices services, ProgramFlags &flags, SimbridgeControl &link,
                             QWidget *owner)
    : m_services(std::move(services))
    , m_flags(flags)
    , m_link(link)
    , m_owner(owner)
{}

// simfolder is filled in first, since the module's path and the program's path are both built from
// it. After that a running simulator only has its link tested, a silent one ends the start, and an
// absent one is started.
StartupOutcome StartupChecks::run()
{
    SimulatorInstallation installation(*m_services.registry, m_flags);
    m_flags.simfolder = withSeparator(installation.simulatorfolder());
    // Without an installation there is no Modules folder to write to: a lone
    // separator would put the module at the top of the file system.
    if (m_flags.simfolder == QStringLiteral("/")) {
        const QString damage = m_services.registry->problem();
        return damage.isEmpty() ? fatal()
                                : tell(fatalCaption(), registryDamagedText(damage),
                                       StartupOutcome::EndAfterFatal);
    }
    switch (simulatorPresence()) {
    case Presence::Running:
        return checkRunningSimulator();
    case Presence::Silent:
        // A second simulator could not serve while this one holds the sockets.
        return tell(setUpCaption(), notAnsweringText(), StartupOutcome::EndNotAnswering);
    case Presence::Absent:
        break;
    }
    return startSimulator();
}

StartupChecks::Presence StartupChecks::simulatorPresence()
{
    SimulatorWindow window(*m_services.windows, m_flags);
    // An answering window settles the matter; silent() is asked only when the search finds none,
    // to tell a hung simulator from one that is not there.
    if (window.flightsim())
        return Presence::Running;
    return m_services.windows->silent() ? Presence::Silent : Presence::Absent;
}

StartupOutcome StartupChecks::startSimulator()
{
    const QString installed = installedModulePath(m_flags.simfolder);
    // Absent and Outdated are treated alike, and a current module is not touched. This comes
    // before the start, while no running simulator was found that could hold the file.
    if (moduleState(installed) != ModuleState::Current && !refreshModule())
        return fatal();
    const QString program = m_flags.simfolder + SimulatorInstallation::programName();
    if (!m_services.startProgram(program, m_flags.simfolder))
        return fatal();
    // Called before the first try, so the title screen can offer a way to stop before the wait
    // begins.
    if (waitingStarted)
        waitingStarted();
    // waitForLink() is false both for a stop and for a timeout. A user who stopped the wait gets
    // no message; a timeout is explained with the link's own reason.
    if (!waitForLink())
        return m_stopRequested ? StartupOutcome::EndStopped
                               : tell(setUpCaption(), linkFailedText(m_link.linkProblem()),
                                      StartupOutcome::EndLinkFailed);
    // The link was opened only to see whether it answers, so it is closed before the start goes
    // on.
    m_link.FS98Disconnect();
    m_services.wait(m_services.settleMs);
    return StartupOutcome::Continue;
}

bool StartupChecks::waitForLink()
{
    const qint64 start = m_services.clockMs();
    // Both conditions are tested between tries, so the last try and its pause may run past the
    // limit. With 60000 ms and pauses of 250 ms there are about 240 tries at most, fewer when a
    // try itself takes time.
    while (!m_stopRequested && m_services.clockMs() - start < m_services.connectLimitMs) {
        if (linkAnswers())
            return true;
        // Each failed try is closed, so that the next one begins with a new connect. After a
        // success the link is left open for startSimulator() to close.
        m_link.FS98Disconnect();
        m_services.wait(m_services.retryPauseMs);
    }
    return false;
}

bool StartupChecks::linkAnswers()
{
    m_link.FS98Connect();
    // Queued events are handled once between the connect and the question, so that work waiting in
    // the event loop can take effect.
    m_services.letEventsRun();
    return m_link.FS98Talking();
}

StartupOutcome StartupChecks::checkRunningSimulator()
{
    // The simulator is already up, so one try is enough and there is no waiting loop. A link that
    // answers is accepted whatever the module's date.
    if (linkAnswers()) {
        m_link.FS98Disconnect();
        return StartupOutcome::Continue;
    }
    const ModuleState state = moduleState(installedModulePath(m_flags.simfolder));
    // The module is in place, so installing it again would not help: say what
    // the link found instead of ending without a word.
    if (state == ModuleState::Current)
        return tell(setUpCaption(), linkFailedText(m_link.linkProblem()),
                    StartupOutcome::EndLinkFailed);
    if (!refreshModule())
        return fatal();
    messagebox(m_owner, setUpText(), boxstyle::Critical | boxstyle::OkOnly, setUpCaption());
    // The simulator may have held the file while the message was up.
    refreshModule();
    // The start ends although the module is now in place, because the message asked the user to
    // shut the simulator down and load Navoria again.
    return StartupOutcome::EndAfterSetUp;
}

// Needs both folders in the flags: run() sets simfolder, while programfolder must be there
// beforehand.
bool StartupChecks::refreshModule()
{
    return installModule(installedModulePath(m_flags.simfolder),
                         shippedModulePath(m_flags.programfolder));
}

StartupOutcome StartupChecks::fatal()
{
    return tell(fatalCaption(), fatalText(), StartupOutcome::EndAfterFatal);
}

// Returns the outcome it was given, once the box is closed, so a caller can show a message and end
// in one statement.
StartupOutcome StartupChecks::tell(const QString &caption, const QString &text,
                                   StartupOutcome outcome)
{
    messagebox(m_owner, text, boxstyle::Critical | boxstyle::OkOnly, caption);
    return outcome;
}
