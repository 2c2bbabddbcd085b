// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks the title screen makes before anything is shown: the simulator-side
// module installed and current, the simulator running, and its link answering.

#include "DesktopWindows.h"
#include "kit/ProgramFlags.h"
#include "Registry.h"

#include <QString>

#include <functional>

class QWidget;
class SimbridgeControl;

// What the checks take from outside, so that tests can stand in for each part.
struct StartupServices
{
    const platform::Registry *registry = nullptr;
    platform::DesktopWindows *windows = nullptr;
    // Starts a program in a normal window with the focus, without waiting for it;
    // false when it could not be started.
    std::function<bool(const QString &program, const QString &folder)> startProgram;
    // Milliseconds on a monotonic scale.
    std::function<qint64()> clockMs;
    // Waits about ms milliseconds while queued events run.
    std::function<void(int ms)> wait;
    std::function<void()> letEventsRun;
    // How long a started simulator may take before its link answers.
    int connectLimitMs = 60000;
    // The pause between two tries of the connect loop.
    int retryPauseMs = 250;
    // The pause after the link of a simulator that was just started has answered.
    int settleMs = 5000;

    // The system's registry and windows, a detached process, the steady clock.
    static StartupServices system();
    // The system's registry, opened once for the program's life.
    static platform::Registry &systemRegistry();
};

enum class StartupOutcome
{
    Continue,        // the simulator runs and its link answers
    EndNotAnswering, // the simulator is there but answers nothing; the user was told
    EndLinkFailed,   // its link does not work with the module current; the user was told why
    EndAfterSetUp,   // the module was installed into a running simulator
    EndAfterFatal,   // the fatal message was shown
    EndStopped,      // the user stopped waiting for the simulator
};

// The module's file names: installed below the simulator's folder, shipped
// below the program's folder (both folders end in a separator).
QString installedModulePath(const QString &simfolder);
QString shippedModulePath(const QString &programfolder);

enum class ModuleState
{
    Absent,   // missing, empty or unreadable
    Outdated, // dated before 2 October 1997
    Current
};
ModuleState moduleState(const QString &path);
// Puts a copy of shipped at installed, replacing any file there and making the
// Modules folder when the simulator's folder has none. False when it could not.
bool installModule(const QString &installed, const QString &shipped);

class StartupChecks
{
public:
    // Shown with the critical icon; the owner is the title screen.
    static QString fatalCaption() { return QStringLiteral("'Navoria' - fatal Error Occurred"); }
    static QString fatalText();
    static QString setUpCaption() { return QStringLiteral("'Navoria' - Error Occurred"); }
    static QString setUpText();
    // Both shown with the critical icon under setUpCaption().
    static QString notAnsweringText();
    static QString linkFailedText(const QString &why);
    // Shown under fatalCaption() when a damaged registry hides the installation.
    static QString registryDamagedText(const QString &problem);

    // flags, link and owner must outlive the checks. The flags' programfolder
    // must already be set.
    StartupChecks(StartupServices services, ProgramFlags &flags, SimbridgeControl &link,
                  QWidget *owner);

    // Finds the simulator's folder and window, then installs the module, starts
    // the simulator and waits for its link as needed. Shows the messages itself.
    StartupOutcome run();

    // Ends the wait for a started simulator at the next try (the user gave up).
    void stopWaiting() { m_stopRequested = true; }
    // Called once the simulator has been started and the wait for its link begins.
    std::function<void()> waitingStarted;

private:
    enum class Presence
    {
        Absent,
        Running,
        Silent, // its windows are there but answer nothing
    };
    Presence simulatorPresence();
    StartupOutcome startSimulator();
    StartupOutcome checkRunningSimulator();
    bool waitForLink();
    bool linkAnswers();
    bool refreshModule();
    StartupOutcome fatal();
    StartupOutcome tell(const QString &caption, const QString &text, StartupOutcome outcome);

    StartupServices m_services;
    ProgramFlags &m_flags;
    SimbridgeControl &m_link;
    QWidget *m_owner;
    bool m_stopRequested = false;
};
