// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellCommands.h"

#include "automation/SimulatorWindow.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "maintenance/fomadd.h"
#include "ProgramHub.h"
#include "SimbridgeControl.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cmath>

// Carries out the main screen's hide, help, exit and maintenance buttons. attach gathers the
// flags, screens, link and strip routines into ShellTargets, then connects each button to a
// handler that works only through those targets and the ShellServices. Hiding hands control back
// to the simulator and puts back a crash setting kept in the departure button's tag, while exiting
// releases the simulator before the program ends.
ShellServices ShellServices::system()
{
    ShellServices services;
    services.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    services.wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    services.quit = [] { QCoreApplication::quit(); };
    return services;
}

ShellCommands::ShellCommands(ShellTargets targets, ShellServices services, QObject *parent)
    : QObject(parent)
    , m_targets(std::move(targets))
    , m_services(std::move(services))
{}

// The strip must have loaded first, as its main screen is used here without a null check and the
// maintenance screen's pointer is copied once. The lambdas hold the strip by reference, so it has
// to outlive the commands, which the main screen owns.
ShellCommands *ShellCommands::attach(ProgramHub &strip, ShellServices services)
{
    fommain *main = strip.mainScreen();
    ShellTargets targets;
    targets.flags = &strip.flags();
    targets.mainScreen = main;
    targets.maintenanceScreen = strip.maintenanceScreen();
    targets.link = main->simbridge();
    targets.departure = main->panel(Departure).header;
    targets.flightsim = [&strip] { return strip.simulatorWindow().flightsim(); };
    targets.pauseChecked = [&strip] { return strip.menu().mpoppause->isChecked(); };
    targets.removetrayicon = [&strip] { strip.removetrayicon(); };
    targets.keepwayback = [&strip] { strip.keepwayback(); };
    auto *commands = new ShellCommands(std::move(targets), std::move(services), main);

    const auto button = [main](const char *name) {
        QPushButton *found = main->findChild<QPushButton *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    };
    const std::pair<const char *, void (ShellCommands::*)()> handlers[] = {
        {"cmdhide", &ShellCommands::cmdhide_Click},
        {"cmdhelp", &ShellCommands::cmdhelp_Click},
        {"cmdexit", &ShellCommands::cmdexit_Click},
        {"cmdmaintain", &ShellCommands::cmdmaintain_Click},
    };
    for (const auto &[name, handler] : handlers) {
        QPushButton *target = button(name);
        target->setEnabled(true);
        // Whatever the main screen did with the button by itself gives way.
        QObject::disconnect(target, &QPushButton::clicked, main, nullptr);
        // The disconnect cut only connections received by the main screen, so what another object
        // attached to this click still runs beside the handler.
        connect(target, &QPushButton::clicked, commands, handler);
    }
    return commands;
}

void ShellCommands::cmdhide_Click()
{
    m_targets.flags->currentscreen = QStringLiteral("main");
    m_targets.mainScreen->hide();
    if (m_targets.keepwayback)
        m_targets.keepwayback();
    m_targets.link->setFS98Pause(false);
    m_targets.flightsim();
    // A pause the user ticked in the strip's menu outlasts hiding the screen; otherwise automatic
    // updating resumes here.
    if (!m_targets.pauseChecked())
        m_targets.flags->updatesuspended = false;
    // Comes last because it can wait five seconds, by which time the screen is hidden and the
    // simulator unpaused.
    restoreCrashSetting();
}

// A runway placement turned crash detection off and kept the setting it found in
// the DEPARTURE button's tag; it goes back once the pilot is flying again.
void ShellCommands::restoreCrashSetting()
{
    const QString tag = m_targets.departure->property(TagProperty).toString();
    // Both an unset tag and the empty marker mean that no setting is held, so an ordinary hide
    // returns without waiting.
    if (tag.isEmpty() || tag == emptyTag())
        return;
    m_services.wait(CrashSettingWaitMs);
    bool isNumber = false;
    const double setting = tag.toDouble(&isNumber);
    // A tag of "1" parses to 1.0 and is sent as 1. Text that is no number sends nothing, yet the
    // tag is still emptied below, so the next hide does not wait for it again.
    if (isNumber)
        m_targets.link->setFS98IgnoreCrashes(static_cast<qint32>(std::lround(setting)));
    m_targets.departure->setProperty(TagProperty, emptyTag());
}

void ShellCommands::cmdhelp_Click()
{
    // The two parts are joined without a separator, so programfolder has to end in one.
    const QString manual = m_targets.flags->programfolder + helpFile();
    if (!m_services.openUrl(QUrl::fromLocalFile(manual))) {
        messagebox(m_targets.mainScreen,
                   QStringLiteral("The manual %1 could not be opened in the desktop's browser.")
                       .arg(QDir::toNativeSeparators(manual)),
                   boxstyle::Critical | boxstyle::OkOnly,
                   QStringLiteral("'Navoria' - Error Occurred"));
        return;
    }
    m_targets.mainScreen->hide();
    if (m_targets.keepwayback)
        m_targets.keepwayback();
}

void ShellCommands::cmdexit_Click()
{
    const int answer =
        messagebox(m_targets.mainScreen, QStringLiteral("Do you really want to quit."),
                   boxstyle::Question | boxstyle::YesNoCancel, QStringLiteral("Exiting 'Navoria'"));
    if (answer != boxanswer::Yes)
        return;
    // The pause is lifted while the link is still up, since after the disconnect the simulator
    // could no longer be told to run on.
    m_targets.link->setFS98Pause(false);
    m_targets.link->FS98Disconnect();
    m_targets.mainScreen->hide();
    m_targets.removetrayicon();
    m_services.quit();
}

// The maintenance screen takes the main screen's place until its Go Back.
void ShellCommands::cmdmaintain_Click()
{
    QWidget *screen = m_targets.maintenanceScreen;
    // Checked before anything is hidden, so that without a maintenance screen the main screen
    // stays in view.
    if (!screen)
        return;
    m_targets.mainScreen->hide();
    screen->show();
    screen->raise();
    screen->activateWindow();
}
