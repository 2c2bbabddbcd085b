// SPDX-License-Identifier: GPL-3.0-or-later
// Navoria's start-up end to end, as the run command starts it for a new user:
// the stand-in simulator installed but not running, Navoria copies the module
// into its Modules folder, starts it, connects, shows the title and hands over
// to the heading strip, which shows the main screen and the tray icon. With
// NAVORIA_SCREENSHOTS naming a folder, pictures of the title screen, the main
// screen and the strip over the simulator's window are saved there.

#include "automation/SimulatorWindow.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "moddllcomms.h"
#include "Photographs.h"
#include "Platform.h"
#include "shell/fomtitle.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "shell/StartupChecks.h"
#include "SimbridgeControl.h"
#include "StandInWorld.h"
#include "strip/StripTray.h"
#include "VanelinkLibrary.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <csignal>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLatin1(process.readAllStandardOutput());
}

// Whether a window manager looks after the display (scripts/desktop-session.sh
// starts one for the X11 tests).
bool windowManagerRuns()
{
    return run(QStringLiteral("xprop"),
               {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QStringLiteral("window id"));
}

// The managed windows from the bottom of the stack to its top.
QList<quint64> stackingOrder()
{
    const QString line =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quint64> order;
    const qsizetype list = line.indexOf(QLatin1Char('#'));
    if (list < 0)
        return order;
    for (const QString &id : line.mid(list + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        order << id.trimmed().toULongLong(nullptr, 16);
    return order;
}

QList<quint64> windowsTitled(const QString &title)
{
    QList<quint64> found;
    const QString ids =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--name"),
             QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        found << id.trimmed().toULongLong();
    return found;
}

} // namespace

class TestStartupEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsTheSimulatorAndShowsTheMainScreen()
    {
        StandInWorld world;
        const QString programFolder = QStringLiteral(NAVORIA_PROGRAM_FOLDER);
        QVERIFY(world.install(programFolder));
        const QString modules = world.simulatorFolder() + QStringLiteral("/Modules/FS6IPC.dll");
        QVERIFY(!QFileInfo::exists(modules));

        // The comms library is found beside the program, as the program finds it.
        moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(programFolder));
        QStringList shown;
        setMessageAnswerer([&shown](const ShownMessage &message) {
            shown << message.title + QStringLiteral(": ") + message.text;
            return boxanswer::Ok;
        });

        ProgramHub strip;
        QPointer<fomtitle> title = new fomtitle(strip.flags());
        StartupServices services = StartupServices::system();
        services.startProgram = [&world](const QString &program, const QString &folder) {
            return world.startDetached(program, folder);
        };
        // While the started simulator is awaited, its window comes up: the title
        // screen must stay above it.
        bool stackingSeen = false;
        bool titleAbove = false;
        const auto lookAtStacking = [&] {
            if (stackingSeen || !title || !title->isVisible())
                return;
            const QList<quint64> order = stackingOrder();
            const qsizetype ours = order.indexOf(quint64(title->winId()));
            for (const quint64 window : windowsTitled(SimulatorWindow::mainWindowTitle())) {
                if (ours < 0 || !order.contains(window))
                    continue;
                stackingSeen = true;
                titleAbove = ours > order.indexOf(window);
                photograph(QStringLiteral("title-waiting.png"), 300, title->frameGeometry());
                return;
            }
        };
        services.letEventsRun = [&lookAtStacking, base = services.letEventsRun] {
            base();
            lookAtStacking();
        };
        services.wait = [&lookAtStacking, base = services.wait](int ms) {
            for (int waited = 0; waited < ms; waited += 100) {
                base(std::min(100, ms - waited));
                lookAtStacking();
            }
        };
        const StartupOutcome outcome = title->load(programFolder, std::move(services));
        if (windowManagerRuns()) {
            QVERIFY(stackingSeen);
            QVERIFY(titleAbove);
        }
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(outcome, StartupOutcome::Continue);

        // The module was installed and the simulator started and answered.
        QCOMPARE(readAll(modules), readAll(programFolder + QStringLiteral("/Coms Dll/FS6IPC.dll")));
        QVERIFY(world.simulatorPid() > 0);
        QVERIFY(strip.simulatorWindow().flightsim());
        QCOMPARE(QDir(strip.flags().simfolder), QDir(world.simulatorFolder()));

        // As the program hands over, except that quitting is only recorded.
        bool handedOver = false;
        bool quit = false;
        ShellServices shellServices = ShellServices::system();
        shellServices.quit = [&quit] { quit = true; };
        title->handOver = [&strip, &title, &handedOver, &shellServices] {
            QString error;
            QVERIFY2(strip.load(strip.flags().programfolder, &error, title), qPrintable(error));
            ShellCommands::attach(strip, shellServices);
            handedOver = true;
        };
        title->show();
        // Timer1 starts the animation after half a second. Photographed, it plays
        // to its end; otherwise a click skips it.
        QTRY_VERIFY_WITH_TIMEOUT(!title || !title->Timer1().isActive(), 5000);
        if (title && !handedOver && photographing()) {
            photograph(QStringLiteral("title-screen.png"), 2500, title->frameGeometry());
            // The details stand for the half second before the hand-over.
            QTRY_VERIFY_WITH_TIMEOUT(handedOver || title->frmdetails()->isVisible(), 15000);
            if (!handedOver)
                photograph(QStringLiteral("title-details.png"), 100, title->frameGeometry());
        } else if (title && !handedOver)
            QTest::mouseClick(title->pictitle(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(handedOver, 30000);
        fommain *main = strip.mainScreen();
        QTRY_VERIFY_WITH_TIMEOUT(main->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(title.isNull(), 10000);
        // The main screen's own link is connected to the running simulator.
        QVERIFY(main->simbridge()->FS98Talking());
        if (StripTray::available())
            QVERIFY(strip.tray().shown());
        // The heading and distance between the two places the main screen starts with.
        main->cmdcalc_Click();
        QVERIFY(main->lblcourse()->text().endsWith(QStringLiteral(" Deg")));
        photograph(QStringLiteral("main-screen.png"), 500, main->frameGeometry());
        if (photographing()) {
            // Enlarged, every control and font scales from the design layout.
            const QSize design = main->size();
            main->resize(design * 1.6);
            photograph(QStringLiteral("main-screen-large.png"), 500, main->frameGeometry());
            main->resize(design);
        }

        // Without a notification area the strip is already on screen.
        if (!strip.isVisible())
            strip.toggleonscreen();
        QTRY_VERIFY_WITH_TIMEOUT(strip.isVisible(), 5000);
        main->hide();
        photograph(QStringLiteral("strip-over-simulator.png"), 800);

        // The exit button asks once; Yes closes the link and leaves the simulator running.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
        int asked = 0;
        setMessageAnswerer([&asked](const ShownMessage &) {
            ++asked;
            return boxanswer::Yes;
        });
        main->show();
        QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("cmdexit")),
                          Qt::LeftButton);
        setMessageAnswerer(nullptr);
        QCOMPARE(asked, 1);
        QVERIFY(quit);
        QVERIFY(!main->simbridge()->FS98Talking());
        QVERIFY(::kill(static_cast<pid_t>(world.simulatorPid()), 0) == 0);
    }

    // A simulator that is there but stopped is told apart from none: Navoria says
    // so at once and starts no second one, which could not serve beside it.
    void stoppedSimulatorIsNotStartedAgain()
    {
        StandInWorld world;
        const QString programFolder = QStringLiteral(NAVORIA_PROGRAM_FOLDER "/");
        QVERIFY(world.install(programFolder));
        const QString simulator = world.simulatorFolder() + QLatin1Char('/');
        QVERIFY(installModule(installedModulePath(simulator), shippedModulePath(programFolder)));
        QVERIFY(world.startDetached(simulator + QStringLiteral("fltsim98.exe"), simulator));
        const std::unique_ptr<platform::DesktopWindows> windows = platform::otherProgramWindows();
        QTRY_VERIFY_WITH_TIMEOUT(
            windows->findWindow(std::nullopt, SimulatorWindow::mainWindowTitle()) != 0, 30000);
        const auto simulatorPid = static_cast<pid_t>(world.simulatorPid());
        QCOMPARE(::kill(simulatorPid, SIGSTOP), 0);
        // Let it run on before it is asked to end.
        const auto resume = qScopeGuard([simulatorPid] { ::kill(simulatorPid, SIGCONT); });

        moddllcomms::installBinding(std::make_shared<VanelinkLibrary>(programFolder));
        QStringList shown;
        setMessageAnswerer([&shown](const ShownMessage &message) {
            shown << message.text;
            return boxanswer::Ok;
        });
        const auto answerNoMore = qScopeGuard([] { setMessageAnswerer(nullptr); });
        ProgramFlags flags;
        flags.programfolder = programFolder;
        SimbridgeControl link;
        // This world's registry and windows: the system services keep the first
        // test's.
        const std::unique_ptr<platform::Registry> registry = platform::systemRegistry();
        StartupServices services = StartupServices::system();
        services.registry = registry.get();
        services.windows = windows.get();
        QStringList started;
        services.startProgram = [&started](const QString &program, const QString &) {
            started << program;
            return true;
        };
        StartupChecks checks(std::move(services), flags, link, nullptr);
        QCOMPARE(checks.run(), StartupOutcome::EndNotAnswering);
        QCOMPARE(started, QStringList());
        QCOMPARE(shown, QStringList{StartupChecks::notAnsweringText()});
    }
};

QTEST_MAIN(TestStartupEndToEnd)
#include "test_startup_endtoend.moc"
