// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's shell buttons: hide to the tray (with the crash setting put
// back), the manual, and exit, which only Yes carries out.

#include "FakeComms.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "shell/ShellCommands.h"
#include "SimbridgeControl.h"

#include <QPushButton>
#include <QTest>

namespace {

// What the commands act on, with every call recorded.
struct Shell
{
    // Sets up the state the commands are expected to change: screen visible, link open, simulator
    // paused and updating suspended. A command that does nothing therefore fails the checks
    // instead of passing by chance.
    Shell()
    {
        flags.programfolder = QStringLiteral("/opt/navoria/");
        // Starts true so that hiding with pauseChecked false has to clear it.
        flags.updatesuspended = true;
        mainScreen.show();
        link.open();
        // A 1 here is the paused state; exit on Yes and hide are both expected to leave 0 in the
        // same four bytes.
        link.comms->setWord(PauseOffset, 1, 4);
        departure.setProperty(TagProperty, emptyTag());
    }

    // The returned object holds pointers and lambdas into this Shell, so the Shell must outlive
    // it. The tests use it as a temporary within one statement and then read the counters and
    // lists from the Shell.
    ShellCommands commands()
    {
        ShellTargets targets;
        targets.flags = &flags;
        targets.mainScreen = &mainScreen;
        targets.link = &control;
        targets.departure = &departure;
        targets.flightsim = [this] {
            ++flightsimCalls;
            return true;
        };
        // Reads the field when the command asks, so a test may set pauseChecked after building the
        // Shell.
        targets.pauseChecked = [this] { return pauseChecked; };
        targets.removetrayicon = [this] { ++trayRemovals; };
        ShellServices services;
        services.openUrl = [this](const QUrl &url) {
            opened << url;
            return openSucceeds;
        };
        // Records the length and returns at once, so a five-second wait costs the test no time.
        services.wait = [this](int ms) { waits << ms; };
        // Counted only; the test program has to keep running after an exit on Yes.
        services.quit = [this] { ++quits; };
        return ShellCommands(std::move(targets), std::move(services));
    }

    static constexpr qint32 PauseOffset = 0x264;

    FakeLink link;
    ProgramFlags flags;
    QWidget mainScreen;
    SimbridgeControl control;
    QPushButton departure;
    bool pauseChecked = false;
    bool openSucceeds = true;
    int flightsimCalls = 0;
    int trayRemovals = 0;
    int quits = 0;
    QList<QUrl> opened;
    QList<int> waits;
};

} // namespace

class TestShellCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs even when a failed check has returned early from a test. The answerers capture locals
    // by reference, so none may stay installed once its test is over.
    void cleanup() { setMessageAnswerer(nullptr); }

    // Qt Test calls this first, then runs exitOnlyOnYes once for each row.
    void exitOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << boxanswer::No;
        QTest::newRow("Cancel") << boxanswer::Cancel;
        QTest::newRow("Yes") << boxanswer::Yes;
    }
    void exitOnlyOnYes()
    {
        QFETCH(int, answer);
        Shell shell;
        QList<ShownMessage> asked;
        setMessageAnswerer([&asked, answer](const ShownMessage &message) {
            asked << message;
            return answer;
        });
        shell.commands().cmdexit_Click();

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QStringLiteral("Exiting 'Navoria'"));
        QCOMPARE(asked.first().text, QStringLiteral("Do you really want to quit."));
        QCOMPARE(asked.first().style, boxstyle::Question | boxstyle::YesNoCancel);
        // Each expectation below follows from this one value: Yes gives pause word 0, one tray
        // removal and one quit, while No and Cancel give 1, 0 and 0.
        const bool yes = answer == boxanswer::Yes;
        // Yes un-pauses the simulator and closes the link; No and Cancel leave both.
        QCOMPARE(shell.link.comms->word(Shell::PauseOffset, 4), yes ? 0 : 1);
        QCOMPARE(moddllcomms::link().LinkConnected, !yes);
        QCOMPARE(shell.mainScreen.isVisible(), !yes);
        QCOMPARE(shell.trayRemovals, yes ? 1 : 0);
        QCOMPARE(shell.quits, yes ? 1 : 0);
    }

    void hideRunsTheSimulatorOn_data()
    {
        QTest::addColumn<bool>("pauseChecked");
        QTest::newRow("updating on") << false;
        QTest::newRow("updating paused") << true;
    }
    void hideRunsTheSimulatorOn()
    {
        QFETCH(bool, pauseChecked);
        Shell shell;
        shell.pauseChecked = pauseChecked;
        shell.commands().cmdhide_Click();
        QCOMPARE(shell.flags.currentscreen, QStringLiteral("main"));
        QVERIFY(!shell.mainScreen.isVisible());
        // Expected in both rows: suspended updating does not keep the simulator paused.
        QCOMPARE(shell.link.comms->word(Shell::PauseOffset, 4), 0);
        QCOMPARE(shell.flightsimCalls, 1);
        // The flag began as true, so the "updating on" row proves it is cleared and the "updating
        // paused" row that it stays set.
        QCOMPARE(shell.flags.updatesuspended, pauseChecked);
        // Nothing saved in the tag: no wait.
        QVERIFY(shell.waits.isEmpty());
        QCOMPARE(shell.departure.property(TagProperty).toString(), emptyTag());
    }

    void hidePutsBackTheSavedCrashSetting()
    {
        Shell shell;
        // Starting from 0 makes the 1 checked below proof that the command wrote the setting.
        shell.control.setFS98IgnoreCrashes(0);
        shell.departure.setProperty(TagProperty, QStringLiteral("1.4"));
        shell.commands().cmdhide_Click();
        // Exactly one wait, and only because the tag holds something; with an empty tag the list
        // stays empty.
        QCOMPARE(shell.waits, QList<int>{5000});
        QCOMPARE(shell.control.FS98IgnoreCrashes(), 1);
        // The tag is emptied once used, so the next hide has nothing to put back.
        QCOMPARE(shell.departure.property(TagProperty).toString(), emptyTag());
    }

    void helpOpensTheManual()
    {
        Shell shell;
        shell.commands().cmdhelp_Click();
        // The path is programfolder, which already ends in a slash, followed by help/index.html.
        QCOMPARE(shell.opened,
                 QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/opt/navoria/help/index.html"))});
        QVERIFY(!shell.mainScreen.isVisible());
    }

    void helpThatCannotOpenSaysSo()
    {
        Shell shell;
        shell.openSucceeds = false;
        QList<ShownMessage> shown;
        setMessageAnswerer([&shown](const ShownMessage &message) {
            shown << message;
            return boxanswer::Ok;
        });
        shell.commands().cmdhelp_Click();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.contains(QStringLiteral("/opt/navoria/help/index.html")));
        // With no manual on show, the main screen must be left visible, or the user would have no
        // window to return to.
        QVERIFY(shell.mainScreen.isVisible());
    }
};

QTEST_MAIN(TestShellCommands)
#include "test_shellcommands.moc"
