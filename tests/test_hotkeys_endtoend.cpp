// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys end to end under a real X server: the stand-in simulator runs with
// its window focused (by a window manager when openbox is installed), keys are
// pressed on the display by xdotool as a keyboard would press them, and Navoria,
// which does not have the focus, runs the strip's commands. With
// NAVORIA_SCREENSHOTS naming a folder, the access-key frame and the strip over the
// simulator are photographed there.

#include "automation/SimulatorWindow.h"
#include "kit/MessageBox.h"
#include "mainscreen/AccessKeysFrame.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "nav/Coordinates.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "StandInWorld.h"
#include "strip/HotKeys.h"
#include "strip/StripMenu.h"
#include "VanelinkLibrary.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

const QString EnRoute = QStringLiteral("DEPARTURE - (EN ROUTE)");

QString run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(15000) &&
                          process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = finished;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool xdotool(const QStringList &arguments)
{
    bool ok = false;
    run(QStringLiteral("xdotool"), arguments, &ok);
    return ok;
}

// Holds keys down on the display for heldMs, then lets them go, while events run,
// and gives a stray late run the time to show.
void hold(const QString &keys, int heldMs)
{
    QVERIFY(xdotool({QStringLiteral("keydown"), keys}));
    QTest::qWait(heldMs);
    QVERIFY(xdotool({QStringLiteral("keyup"), keys}));
    QTest::qWait(200);
}

// The screen as the X server shows it, cut to a widget's place (all of it without
// one), once the windows have had time to settle and paint.
void photograph(const QString &name, const QWidget *widget = nullptr)
{
    const QString folder = qEnvironmentVariable("NAVORIA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(600);
    QDir().mkpath(folder);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect cut =
        widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : screen->geometry();
    QVERIFY(screen->grabWindow(0, cut.x(), cut.y(), cut.width(), cut.height())
                .save(folder + QLatin1Char('/') + name));
}

} // namespace

class TestHotKeysEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed (Debian package xdotool)");
        // A window manager makes the focus real; without one, xdotool sets it directly.
        if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            m_windowManager.start(QStringLiteral("openbox"), {});
            QVERIFY(m_windowManager.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(
                run(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id")),
                10000);
        }
    }

    void cleanupTestCase()
    {
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            m_windowManager.waitForFinished(5000);
        }
    }

    void keysPressedInTheSimulatorRunTheStripsCommands()
    {
        StandInWorld world;
        const QString programFolder = QStringLiteral(NAVORIA_PROGRAM_FOLDER);
        QVERIFY(world.install(programFolder));
        QVERIFY(QFile::copy(programFolder + QStringLiteral("/Coms Dll/FS6IPC.dll"),
                            world.simulatorFolder() + QStringLiteral("/Modules/FS6IPC.dll")));
        QVERIFY(world.startDetached(world.simulatorFolder() + QStringLiteral("/fltsim98.exe"),
                                    world.simulatorFolder()));
        moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(programFolder));
        setMessageAnswerer([](const ShownMessage &) { return boxanswer::Ok; });

        ProgramHub strip;
        QVERIFY2(strip.hotkeys().available(), qPrintable(strip.hotkeys().unavailableReason()));
        QString error;
        QVERIFY2(strip.load(programFolder, &error), qPrintable(error));
        fommain &main = *strip.mainScreen();
        SimbridgeControl *link = main.simbridge();
        QTRY_VERIFY_WITH_TIMEOUT((link->FS98Connect(), link->FS98Talking()), 30000);

        main.cmdpage_Click(2);
        photograph(QStringLiteral("main-screen-interactive.png"), &main);
        photograph(QStringLiteral("access-keys-frame.png"), main.accesskeys());

        // The simulator's window takes the focus.
        const QString simulator = run(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--sync"),
                                       QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       SimulatorWindow::mainWindowTitle()})
                                      .section(QLatin1Char('\n'), 0, 0);
        QVERIFY(!simulator.isEmpty());
        const bool managed = m_windowManager.state() == QProcess::Running;
        QVERIFY(xdotool({managed ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
                         QStringLiteral("--sync"), simulator}));
        QTRY_COMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), simulator);
        QTRY_VERIFY(!QGuiApplication::focusWindow());

        // Shift+F10 and Shift+F4 pressed and held as a pilot holds them, short and
        // long, with timkeys running as in the program: every press runs its
        // command once, so each toggle turns over once per press.
        QVERIFY(strip.hotkeys().enabled());
        const bool shownAtLoad = strip.isVisible();
        QSignalSpy onscreen(strip.menu().mpoponscreen, &QAction::triggered);
        QSignalSpy pause(strip.menu().mpoppause, &QAction::triggered);
        int presses = 0;
        for (const int heldMs : {30, 100, 300}) {
            ++presses;
            hold(QStringLiteral("shift+F10"), heldMs);
            QCOMPARE(onscreen.size(), presses);
            QCOMPARE(strip.isVisible(), shownAtLoad != (presses % 2 == 1));
            QCOMPARE(strip.menu().mpoponscreen->isChecked(), strip.isVisible());
            hold(QStringLiteral("shift+F4"), heldMs);
            QCOMPARE(pause.size(), presses);
            QCOMPARE(strip.menu().mpoppause->isChecked(), presses % 2 == 1);
            QCOMPARE(strip.flags().updatesuspended, presses % 2 == 1);
            // The pilot keeps flying: the simulator keeps the keyboard.
            QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), simulator);
        }
        // A fourth press un-pauses.
        hold(QStringLiteral("shift+F4"), 100);
        QCOMPARE(pause.size(), presses + 1);
        QVERIFY(!strip.menu().mpoppause->isChecked());
        if (!strip.isVisible())
            strip.toggleonscreen();
        // Without a tray the strip stays while it is the only way back, so the main
        // screen was left up for the toggling above.
        main.hide();

        // Shift+F1 with the timer polling: the aircraft's position becomes the departure.
        const RoutePanel &departure = main.panel(Departure);
        QVERIFY(departure.header->text() != EnRoute);
        strip.hotkeys().setEnabled(true);
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("shift+F1")}));
        QTRY_COMPARE_WITH_TIMEOUT(departure.header->text(), EnRoute, 10000);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("shift+F1")}));
        // The X server reports key presses, so with Shift up the keyboard rests unread.
        QVERIFY(strip.hotkeys().wakesOnKeys());
        QTRY_VERIFY(!strip.hotkeys().timkeys()->isActive());
        const MinuteCoordinate latitude = MinuteCoordinate::fromSignedDegrees(
            link->FS98PlaneLatitude(), hemisphere::North, hemisphere::South);
        QCOMPARE(departure.lblnorthsouth->text(), latitude.letter);
        QCOMPARE(departure.lblnorthsouthd->text(), QString::number(latitude.degrees));
        photograph(QStringLiteral("strip-over-simulator-keys.png"));

        // Switched off in the frame, the keys do nothing.
        main.accesskeys()->cmdaccess_Click(1);
        QVERIFY(!strip.hotkeys().enabled());
        const bool shown = strip.isVisible();
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("shift+F10")}));
        QTest::qWait(4 * HotKeys::PollIntervalMs);
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("shift+F10")}));
        QCOMPARE(strip.isVisible(), shown);

        link->FS98Disconnect();
        setMessageAnswerer({});
    }

private:
    QProcess m_windowManager;
};

QTEST_MAIN(TestHotKeysEndToEnd)
#include "test_hotkeys_endtoend.moc"
