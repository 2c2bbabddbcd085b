// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator window driver against a desktop held in memory: finding the main
// window, the minimised and dialog checks, and the speed command with its wait.

#include "automation/SimulatorWindow.h"
#include "FakeDesktop.h"
#include "moddllcomms.h"

#include <QTest>

using platform::FakeDesktop;
using platform::WindowHandle;

namespace {

// Title of the speed dialog and of other dialogs that show none. Because they share it, the title
// alone cannot identify the speed dialog.
const QString Untitled;

// Who owns a dialog laid out for a test.
enum class Owner
{
    None,
    Simulator,
    Other
};

// A desktop with the simulator's main window (unless told otherwise), its menus
// down to the speed command, and another program's window.
struct Desktop
{
    // The id the fake menu gives the command. It sits in the third menu level, at zero-based
    // positions 2, 2 and 1, and the tests check that this id is what the driver sends.
    static constexpr int SpeedCommand = 40021;

    FakeDesktop fake;
    // Stays 0 when the simulator is not running. The tests compare flags.simwindow with it
    // directly, so a missing window must be noted as 0.
    WindowHandle main = 0;
    WindowHandle other = 0;

    explicit Desktop(bool simulatorRunning = true)
    {
        // Added in both setups, so a search that accepts just any window is caught even when the
        // simulator is not running.
        other = fake.addWindow(QStringLiteral("Notepad"), QStringLiteral("Flight plan - Notepad"));
        if (!simulatorRunning)
            return;
        main = fake.addWindow(QStringLiteral("FS98MAIN"), SimulatorWindow::mainWindowTitle());
        // The menus are built from the innermost outwards, because an entry that opens a submenu
        // needs the handle addMenu returned for it. Such entries have the id -1, and plain
        // commands have 0 as their submenu.
        const auto speedMenu = fake.addMenu({{7, 0}, {SpeedCommand, 0}, {8, 0}});
        const auto aircraftMenu = fake.addMenu({{5, 0}, {6, 0}, {-1, speedMenu}});
        fake.window(main).menuBar = fake.addMenu({{1, 0}, {2, 0}, {-1, aircraftMenu}, {3, 0}});
    }

    WindowHandle ownerHandle(Owner owner) const
    {
        // Owner::None gives 0, a dialog without an owner window.
        return owner == Owner::Simulator ? main : owner == Owner::Other ? other : 0;
    }

    WindowHandle addDialog(const QString &title, Owner owner)
    {
        return fake.addWindow(platform::dialogClass(), title, ownerHandle(owner));
    }

    // The speed dialog the simulator opens from its menu.
    WindowHandle addSpeedDialog()
    {
        // The marker control is what sets this dialog apart from other untitled ones of the
        // simulator. The field starts without text, so a "0" found there later was written by the
        // driver.
        const WindowHandle dialog = addDialog(Untitled, Owner::Simulator);
        fake.addControl(dialog, SimulatorWindow::SpeedDialogMarkerId, QStringLiteral("120"));
        fake.addControl(dialog, SimulatorWindow::SpeedFieldId);
        return dialog;
    }

    // Opens the speed dialog when its menu command arrives, and closes it on OK.
    void openSpeedDialogOnCommand()
    {
        // The handler keeps a pointer to this Desktop, so the object must not be copied or moved
        // once it is installed. The dialog is added while the command is still being handled,
        // which means it exists before the sender continues.
        fake.onCommand = [this](WindowHandle window, int id) {
            if (window == main && id == SpeedCommand)
                addSpeedDialog();
            else if (id == platform::OkButtonId)
                fake.removeWindow(window);
            return true;
        };
    }
};

// A wait that counts its polls and advances a clock by stepMs per poll, so no test
// depends on how fast the machine is.
struct CountingWait
{
    int polls = 0;
    // The simulated clock in milliseconds. With stepMs at 0 it stands still, and a wait can then
    // end by its failure count but not by its time limit.
    qint64 now = 0;
    qint64 stepMs = 0;
    std::function<void(int poll)> onPoll;

    // The returned functions refer to this object, which must outlive the driver's use of them.
    // onPoll is looked up at each poll, so it may be set before or after this call.
    SimulatorWindow::DialogWait wait(int maxFailures = 10000, qint64 limitMs = 10000)
    {
        return {maxFailures, limitMs, [this] { return now; },
                [this] {
                    // The count and the clock advance before onPoll runs, so the first poll is
                    // reported as 1 and onPoll sees the time after the step.
                    ++polls;
                    now += stepMs;
                    if (onPoll)
                        onPoll(polls);
                }};
    }
};

} // namespace

// Each test has its own Desktop and ProgramFlags. The link state used by the last test lives
// outside them, so that test sets it explicitly before its steps.
class TestSimulatorWindow : public QObject
{
    Q_OBJECT

private slots:
    // flightsim only asks whether the main window is there; the minimised check
    // also wants it not minimised. Both note the window they found.
    void checksFollowTheMainWindow_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("byFlightsim");
        QTest::addColumn<bool>("byMinimisedCheck");
        QTest::newRow("not running") << false << false << false << false;
        QTest::newRow("running") << true << false << true << true;
        QTest::newRow("minimised") << true << true << true << false;
    }

    void checksFollowTheMainWindow()
    {
        QFETCH(bool, running);
        QFETCH(bool, minimised);
        QFETCH(bool, byFlightsim);
        QFETCH(bool, byMinimisedCheck);
        Desktop desktop(running);
        if (minimised)
            desktop.fake.window(desktop.main).minimised = true;
        ProgramFlags flags;
        // The flags start with the opposite of the expected result and a window handle that is
        // wrong, so a check that returns the right answer without storing it fails. The same is
        // done again before the second check.
        flags.simavailable = !byFlightsim;
        flags.simwindow = 999;
        SimulatorWindow sim(desktop.fake, flags);

        QCOMPARE(sim.flightsim(), byFlightsim);
        QCOMPARE(flags.simavailable, byFlightsim);
        QCOMPARE(flags.simwindow, desktop.main);

        flags.simavailable = !byMinimisedCheck;
        flags.simwindow = 999;
        QCOMPARE(sim.minimisedcheck(), byMinimisedCheck);
        QCOMPARE(flags.simavailable, byMinimisedCheck);
        QCOMPARE(flags.simwindow, desktop.main);
    }

    // A dialog blocks when the simulator owns it and it is untitled or has the blocking title. The
    // blocking title under another owner and other titles are passed over, which gives available.
    // An untitled dialog of another program is noted in simdialog but leaves simavailable as it
    // was.
    void checkForDialog_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<bool>("kept"); // simdialog is the dialog laid out
        const QString directory = SimulatorWindow::blockingDialogTitle();
        const int sim = int(Owner::Simulator);
        const int other = int(Owner::Other);
        // The owner -1 means that no dialog is laid out. Owner::None would not do, as its value 0
        // is a real choice of owner.
        QTest::newRow("none open, was unavailable") << QString() << -1 << false << true << false;
        QTest::newRow("directory of the simulator") << directory << sim << true << false << true;
        QTest::newRow("directory of another program")
            << directory << other << false << true << false;
        QTest::newRow("untitled of the simulator") << Untitled << sim << true << false << true;
        QTest::newRow("untitled of another, was available")
            << Untitled << other << true << true << true;
        QTest::newRow("untitled of another, was unavailable")
            << Untitled << other << false << false << true;
        QTest::newRow("titled dialog of the simulator")
            << QStringLiteral("Options") << sim << false << true << false;
    }

    void checkForDialog()
    {
        QFETCH(QString, title);
        QFETCH(int, owner);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(bool, kept);
        Desktop desktop;
        const WindowHandle dialog = owner >= 0 ? desktop.addDialog(title, Owner(owner)) : 0;
        ProgramFlags flags;
        SimulatorWindow sim(desktop.fake, flags);
        // Has to come first: it notes the main window in flags.simwindow, against which a dialog's
        // owner can be judged. It also sets simavailable, so the row's starting value is assigned
        // after it.
        QVERIFY(sim.minimisedcheck());
        flags.simavailable = before;

        QCOMPARE(sim.checkfordialog(), after);
        QCOMPARE(flags.simavailable, after);
        QCOMPARE(flags.simwindow, desktop.main);
        QCOMPARE(flags.simdialog, kept ? dialog : WindowHandle(0));
    }

    void speedCommandFillsAndConfirmsTheDialog()
    {
        Desktop desktop;
        desktop.openSpeedDialogOnCommand();
        ProgramFlags flags;
        flags.simavailable = true;
        SimulatorWindow sim(desktop.fake, flags);
        CountingWait counter;
        sim.setDialogWait(counter.wait());
        // The field's text as the dialog is confirmed (the dialog closes then).
        std::optional<QString> confirmed;
        // Keeps the handler that plays the simulator, so the one below can look at the command
        // first and then pass it on. The field must be read before passing on OK, because that
        // removes the dialog together with its field.
        const auto simulator = desktop.fake.onCommand;
        desktop.fake.onCommand = [&](WindowHandle window, int id) {
            if (id == platform::OkButtonId)
                confirmed = desktop.fake.text(
                    desktop.fake.dialogItem(window, SimulatorWindow::SpeedFieldId));
            return simulator(window, id);
        };

        QVERIFY(sim.speedtozero());
        QCOMPARE(confirmed, std::optional<QString>(QStringLiteral("0")));
        // The dialog opens during the menu command, so the first look finds it and no poll is
        // needed.
        QCOMPARE(counter.polls, 0);
        // One command goes to the menu and one to the OK button, in that order.
        QCOMPARE(desktop.fake.sentCommands.size(), size_t(2));
        const auto &menuCommand = desktop.fake.sentCommands.front();
        QCOMPARE(menuCommand.window, desktop.main);
        QCOMPARE(menuCommand.id, Desktop::SpeedCommand);
        QCOMPARE(menuCommand.timeoutMs, SimulatorWindow::SpeedCommandTimeoutMs);
        QCOMPARE(desktop.fake.sentCommands.back().id, int(platform::OkButtonId));
        QCOMPARE(desktop.fake.showRequests.size(), size_t(1));
        QCOMPARE(desktop.fake.showRequests.front().first, desktop.main);
        QVERIFY(desktop.fake.showRequests.front().second == platform::ShowCommand::Show);
        QVERIFY(flags.simavailable);
        QVERIFY(!desktop.fake.findWindow(platform::dialogClass(), Untitled));
    }

    void speedCommandKeepsPollingUntilTheDialogAppears()
    {
        Desktop desktop;
        ProgramFlags flags;
        SimulatorWindow sim(desktop.fake, flags);
        CountingWait counter;
        WindowHandle dialog = 0;
        // No command handler is installed, so the dialog comes from the fiftieth poll alone. It is
        // not closed on OK either, which is why its field can still be read at the end.
        counter.onPoll = [&](int poll) {
            if (poll == 50)
                dialog = desktop.addSpeedDialog();
        };
        sim.setDialogWait(counter.wait());

        QVERIFY(sim.speedtozero());
        QCOMPARE(counter.polls, 50);
        QCOMPARE(flags.simdialog, dialog);
        QCOMPARE(desktop.fake.text(desktop.fake.dialogItem(dialog, SimulatorWindow::SpeedFieldId)),
                 QStringLiteral("0"));
    }

    // With the clock standing still, the failure count of 10000 ends the wait. At 100 ms a poll,
    // the clock reads 10000 after 100 polls, which is at the limit but not past it. Poll 101
    // brings it to 10100, and the wait ends there.
    void speedCommandGivesUpWithoutTheDialog_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("untitledWithoutMarker");
        QTest::addColumn<qint64>("msPerPoll");
        QTest::addColumn<int>("polls");
        QTest::newRow("menu opens nothing") << true << false << qint64(0) << 10000;
        QTest::newRow("untitled dialog of another kind") << true << true << qint64(0) << 10000;
        QTest::newRow("simulator not running") << false << false << qint64(0) << 10000;
        // The poll that finds the clock past the limit is the last.
        QTest::newRow("slow polls end at the time limit") << true << false << qint64(100) << 101;
    }

    void speedCommandGivesUpWithoutTheDialog()
    {
        QFETCH(bool, running);
        QFETCH(bool, untitledWithoutMarker);
        QFETCH(qint64, msPerPoll);
        QFETCH(int, polls);
        Desktop desktop(running);
        WindowHandle other = 0;
        if (untitledWithoutMarker) {
            other = desktop.addDialog(Untitled, Owner::Simulator);
            // Has the speed field but not the marker. The driver must leave the "5" alone, since
            // the dialog belongs to some other function of the simulator.
            desktop.fake.addControl(other, SimulatorWindow::SpeedFieldId, QStringLiteral("5"));
        }
        ProgramFlags flags;
        flags.simavailable = true;
        SimulatorWindow sim(desktop.fake, flags);
        CountingWait counter;
        counter.stepMs = msPerPoll;
        sim.setDialogWait(counter.wait());

        QVERIFY(!sim.speedtozero());
        QVERIFY(!flags.simavailable);
        QCOMPARE(counter.polls, polls);
        // Without a main window there is no menu to send from, yet the wait still runs its full
        // course. With one, the menu command is the single command sent, as OK is never reached.
        QCOMPARE(desktop.fake.sentCommands.size(), size_t(running ? 1 : 0));
        QVERIFY(desktop.fake.showRequests.empty());
        if (other) {
            const WindowHandle field =
                desktop.fake.dialogItem(other, SimulatorWindow::SpeedFieldId);
            QCOMPARE(desktop.fake.text(field), QStringLiteral("5"));
        }
    }

    void defaultWaitLetsQueuedEventsRun()
    {
        Desktop desktop;
        ProgramFlags flags;
        SimulatorWindow sim(desktop.fake, flags);
        // Only the failure count is shortened: polls still pass through the event loop.
        sim.setDialogWait({20, 10000, {}, {}});
        // Set by a queued call, which runs when the event loop of this thread does. Nothing but
        // speedtozero stands between the queueing and the check, so its polls must have processed
        // the events.
        bool ran = false;
        QMetaObject::invokeMethod(
            this, [&] { ran = true; }, Qt::QueuedConnection);

        QVERIFY(!sim.speedtozero());
        QVERIFY(ran);
    }

    // The link and the windows reach one simulator: a silence that either finds
    // is passed to the other, the link's once for each silence, so that no call
    // waits on a stopped simulator twice and a simulator that is back is seen.
    void silenceIsSharedWithTheLink()
    {
        moddllcomms::installBinding(nullptr);
        moddllcomms::LinkState &link = moddllcomms::link();
        Desktop desktop;
        ProgramFlags flags;
        SimulatorWindow window(desktop.fake, flags);

        // Two calls fall into the same silence, so the desktop may be told of it just once and the
        // counter stops at 1.
        link.SimulatorSilent = true;
        window.flightsim();
        window.minimisedcheck();
        QCOMPARE(desktop.fake.silenceAssumed, 1);
        // The silence ends and a call sees that, which makes the next one count as new. It is then
        // passed on by checkfordialog, so the counter reaches 2.
        link.SimulatorSilent = false;
        QVERIFY(window.flightsim());
        link.SimulatorSilent = true;
        window.checkfordialog();
        QCOMPARE(desktop.fake.silenceAssumed, 2);

        link.SimulatorSilent = false;
        // Now the other direction: the windows find the silence and the link's flag is set from
        // it. The counter stays at 2, because this silence did not come from the link.
        desktop.fake.unanswering = true;
        QVERIFY(!window.flightsim());
        QVERIFY(link.SimulatorSilent);
        QCOMPARE(desktop.fake.silenceAssumed, 2);
    }
};

QTEST_MAIN(TestSimulatorWindow)
#include "test_simulatorwindow.moc"
