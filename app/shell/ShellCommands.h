// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen's shell buttons: hide to the tray, help, exit and the
// maintenance screen.

#include "kit/ProgramFlags.h"

#include <QObject>
#include <QUrl>

#include <functional>

class QPushButton;
class QWidget;
class SimbridgeControl;
class ProgramHub;

// What the commands act on, so that tests can give plain widgets and stand-ins.
struct ShellTargets
{
    ProgramFlags *flags = nullptr;
    QWidget *mainScreen = nullptr;
    QWidget *maintenanceScreen = nullptr; // fomadd, loaded by the strip
    SimbridgeControl *link = nullptr;     // the main screen's link
    QPushButton *departure = nullptr;     // sspflyfrom, whose tag holds a crash setting
    std::function<bool()> flightsim;      // refreshes simavailable
    std::function<bool()> pauseChecked;   // the strip's "Toggle pause automatic updating"
    std::function<void()> removetrayicon; // the strip's
    std::function<void()> keepwayback;    // the strip's: after a screen was hidden
};

struct ShellServices
{
    // Opens a document in the desktop's viewer; false when it could not.
    std::function<bool(const QUrl &)> openUrl;
    // Waits about ms milliseconds while queued events run.
    std::function<void(int ms)> wait;
    // Ends the program.
    std::function<void()> quit;

    // The desktop's viewer, an event-loop wait and the application's quit.
    static ShellServices system();
};

class ShellCommands : public QObject
{
    Q_OBJECT

public:
    // The manual, beside the program.
    static QString helpFile() { return QStringLiteral("help/index.html"); }
    static constexpr int CrashSettingWaitMs = 5000;

    ShellCommands(ShellTargets targets, ShellServices services, QObject *parent = nullptr);

    // Connects the main screen's cmdhide, cmdhelp, cmdexit and cmdmaintain of a
    // loaded program to commands owned by the main screen.
    static ShellCommands *attach(ProgramHub &strip, ShellServices services);

public Q_SLOTS:
    void cmdhide_Click();
    void cmdhelp_Click();
    void cmdexit_Click();
    void cmdmaintain_Click();

private:
    void restoreCrashSetting();

    ShellTargets m_targets;
    ShellServices m_services;
};
