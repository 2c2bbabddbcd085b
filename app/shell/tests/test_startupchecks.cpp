// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen's start-up checks: the module's file-date rule, starting the
// simulator, the connect loop and its limit, and the two messages.

#include "FileRegistry.h"
#include "kit/MessageBox.h"
#include "SimbridgeControl.h"
#include "StartupFixture.h"

#include <QTest>

namespace {

// Runs the title screen's start-up checks against a StartupFixture that stands in for the
// simulator, the link, the clock and the program folders. Each test sets up that world, builds
// StartupChecks from the fixture's services and compares the outcome of run() with what the world
// recorded: programs started, waits made, files written. Message boxes are answered by a hook that
// init() installs and cleanup() removes, and their contents collect in m_shown, which the tests
// read afterwards. The table test covers the combinations of simulator, link and module; the later
// tests each take one path further, and moduleStates calls the module functions directly.
enum class Module
{
    Absent,
    October1,
    October2
};

// What became of the installed module.
enum class Afterwards
{
    Absent,
    Shipped,
    Untouched
};

// The two dates lie one minute apart, on either side of midnight, so a rule that is off by even a
// day fails the table. Module::Absent would also give 2 October; callers only ask for a date when
// a module is installed.
QDateTime dated(Module module)
{
    return module == Module::October1 ? QDateTime(QDate(1997, 10, 1), QTime(23, 59))
                                      : QDateTime(QDate(1997, 10, 2), QTime(0, 0));
}

} // namespace

// QTest keeps table values in QVariant, so the types used in addColumn and QFETCH have to be
// declared as metatypes. The macro specialises a Qt template and has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Module)
Q_DECLARE_METATYPE(Afterwards)
Q_DECLARE_METATYPE(StartupOutcome)

class TestStartupChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test function and before each row of a table, so no row sees
    // the messages of the row before it.
    void init()
    {
        m_shown.clear();
        // The answerer takes the place of a user: it notes the message and presses Ok. Messages
        // are kept in the order shown, which the captions column relies on.
        setMessageAnswerer([this](const ShownMessage &message) {
            m_shown << message;
            return boxanswer::Ok;
        });
    }
    // The installed answerer captures this, so it must not stay behind once the test object is
    // gone.
    void cleanup() { setMessageAnswerer(nullptr); }

private:
    // The checks in world, with registry in place of its own.
    static StartupOutcome runWithRegistry(StartupFixture &world, const platform::Registry &registry)
    {
        // flags and link are declared before checks, so they are destroyed after it; checks works
        // on both by reference.
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupServices services = world.services();
        // Only a pointer is handed over. The caller's registry has to live until run() returns,
        // which it does because the checks end inside this function.
        services.registry = &registry;
        StartupChecks checks(std::move(services), flags, link, nullptr);
        return checks.run();
    }

private Q_SLOTS:

    // QTest finds this by its name and runs startupTable once for each row. The values of a row
    // must follow the order of the columns below, since they are streamed in by position.
    void startupTable_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("answering");
        QTest::addColumn<Module>("module");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<StartupOutcome>("outcome");
        QTest::addColumn<Afterwards>("afterwards");
        QTest::addColumn<bool>("startsSimulator");
        // Titles of the boxes expected, in order; an empty list means that no box may appear.
        QTest::addColumn<QStringList>("captions");

        const QString fatal = StartupChecks::fatalCaption();
        const QString setUp = StartupChecks::setUpCaption();
        // A simulator that is not running answers once started.
        QTest::newRow("not running, module absent")
            << false << true << Module::Absent << true << StartupOutcome::Continue
            << Afterwards::Shipped << true << QStringList();
        // This row and the next differ only in the module's date: 1 October 23:59 is replaced by
        // the shipped module, 2 October 00:00 is kept.
        QTest::newRow("not running, module of 1 October 1997")
            << false << true << Module::October1 << true << StartupOutcome::Continue
            << Afterwards::Shipped << true << QStringList();
        QTest::newRow("not running, module of 2 October 1997")
            << false << true << Module::October2 << true << StartupOutcome::Continue
            << Afterwards::Untouched << true << QStringList();
        // The same old module that is replaced when the simulator is not running stays in place
        // here, because the link already answers.
        QTest::newRow("running and answering, old module left alone")
            << true << true << Module::October1 << true << StartupOutcome::Continue
            << Afterwards::Untouched << false << QStringList();
        QTest::newRow("running and answering, no module needed")
            << true << true << Module::Absent << false << StartupOutcome::Continue
            << Afterwards::Absent << false << QStringList();
        QTest::newRow("running, not answering, module absent")
            << true << false << Module::Absent << true << StartupOutcome::EndAfterSetUp
            << Afterwards::Shipped << false << QStringList{setUp};
        QTest::newRow("running, not answering, module old")
            << true << false << Module::October1 << true << StartupOutcome::EndAfterSetUp
            << Afterwards::Shipped << false << QStringList{setUp};
        // Compare with the row above: the link is just as silent, but with a current module there
        // is nothing to install, so the outcome is EndLinkFailed instead of EndAfterSetUp. Both
        // show a box with the set-up caption.
        QTest::newRow("running, not answering, module current")
            << true << false << Module::October2 << true << StartupOutcome::EndLinkFailed
            << Afterwards::Untouched << false << QStringList{setUp};
        // With no shipped module to copy, the checks end before the simulator is started, so
        // startsSimulator is false although it was not running.
        QTest::newRow("not running, shipped module missing")
            << false << true << Module::Absent << false << StartupOutcome::EndAfterFatal
            << Afterwards::Absent << false << QStringList{fatal};
        QTest::newRow("running, not answering, shipped module missing")
            << true << false << Module::Absent << false << StartupOutcome::EndAfterFatal
            << Afterwards::Absent << false << QStringList{fatal};
    }

    void startupTable()
    {
        QFETCH(bool, running);
        QFETCH(bool, answering);
        QFETCH(Module, module);
        QFETCH(bool, shipped);
        QFETCH(StartupOutcome, outcome);
        QFETCH(Afterwards, afterwards);
        QFETCH(bool, startsSimulator);
        QFETCH(QStringList, captions);

        StartupFixture world;
        // The same old bytes go in for either date. The date alone decides whether they are
        // replaced, and the bytes tell afterwards whether they were.
        if (module != Module::Absent)
            world.installOldModule(dated(module));
        if (!shipped)
            QVERIFY(QFile::remove(shippedModulePath(world.programfolder)));
        if (running) {
            world.simulatorRunning();
            if (answering)
                world.linkAnswers();
        } else if (answering) {
            // The link stays silent for the first three waits, so these rows go through the
            // connect loop instead of connecting at the first try.
            world.answersAfterWaits = 3;
        }

        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupChecks checks(world.services(), flags, link, nullptr);
        QCOMPARE(checks.run(), outcome);

        // The simulator folder must have been filled in by run() in every row, including those
        // that end with a fatal message.
        QCOMPARE(flags.simfolder, world.simfolder);
        switch (afterwards) {
        case Afterwards::Absent:
            QVERIFY(!QFileInfo::exists(world.installed()));
            break;
        case Afterwards::Shipped:
            QCOMPARE(StartupFixture::readFile(world.installed()), StartupFixture::shippedBytes());
            break;
        // Both contents and date are compared: rewriting the file with the same bytes would pass
        // the first check but change the date.
        case Afterwards::Untouched:
            QCOMPARE(StartupFixture::readFile(world.installed()), StartupFixture::oldBytes());
            QCOMPARE(QFileInfo(world.installed()).lastModified(), dated(module));
            break;
        }
        QStringList shown;
        for (const ShownMessage &message : m_shown) {
            shown << message.title;
            // Each box is a critical one with a single Ok button, so the user is told something
            // and never asked to choose.
            QCOMPARE(message.style, boxstyle::Critical | boxstyle::OkOnly);
        }
        QCOMPARE(shown, captions);
        // The fixture records a start as the program's path, an @ and the folder. The list has one
        // entry, so starting the simulator twice fails as well.
        const QStringList expectedStart{world.simfolder + QStringLiteral("fltsim98.exe@") +
                                        world.simfolder};
        QCOMPARE(world.started, startsSimulator ? expectedStart : QStringList());
        if (outcome == StartupOutcome::Continue) {
            // The link is left disconnected for the main screen to connect.
            QVERIFY(!link.FS98Talking());
            // A simulator that was just started gets 5 seconds after it answers.
            QCOMPARE(!world.waits.isEmpty() && world.waits.last() == 5000, startsSimulator);
        }
    }

    void messagesReadAsWritten()
    {
        // The fatal text is compared as a whole, down to its quotes, double spaces and \r breaks.
        // Of the set-up text only the beginning and the end are pinned, so a change in its middle
        // goes unnoticed here.
        QCOMPARE(StartupChecks::fatalText(),
                 QStringLiteral("For this error to have occurred means that something serious "
                                "is amiss with Microsoft Flight Simulator 98.\r\rYou may need to "
                                "re-install Microsoft Flight Simulator 98 again before running "
                                "'Navoria''.  Thank you.."));
        QVERIFY(StartupChecks::setUpText().startsWith(
            QStringLiteral("Welcome and thank you for choosing 'Navoria' as your navigational "
                           "Add-on for Microsoft Flight Simulator 98.\r\r'Navoria' needs to set")));
        QVERIFY(StartupChecks::setUpText().endsWith(
            QStringLiteral("re-installed  Please press the (Ok) button, shut down Microsoft "
                           "Flight Simulator 98 and then finally load 'Navoria' up again.  Thank "
                           "you.")));
    }

    // The connect loop waits for a started simulator until the link answers,
    // trying again after each failed connect.
    void startedSimulatorIsAwaited()
    {
        StartupFixture world;
        world.answersAfterWaits = 8;
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupChecks checks(world.services(), flags, link, nullptr);
        QCOMPARE(checks.run(), StartupOutcome::Continue);
        // Eight pauses between tries, then the settling wait.
        QCOMPARE(world.waits.size(), 9);
        // However many tries it took, one Startit and one Stopit are recorded: the connection that
        // succeeds is closed again, as startupTable also expects.
        QCOMPARE(world.link.comms->callCount(FakeComms::Startit), 1);
        QCOMPARE(world.link.comms->callCount(FakeComms::Stopit), 1);
    }

    // The fixture's clock moves with the waits, so a minute of waiting takes no real time. With a
    // pause of 250 ms and a limit of 60000 ms there are 60000 / 250 = 240 waits, and no settling
    // wait follows, since the link never answered.
    void silentSimulatorEndsAtTheLimit()
    {
        StartupFixture world;
        world.link.comms->problemText = QStringLiteral("no answer within 400 ms");
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupServices services = world.services();
        services.connectLimitMs = 60000;
        services.retryPauseMs = 250;
        StartupChecks checks(std::move(services), flags, link, nullptr);
        QCOMPARE(checks.run(), StartupOutcome::EndLinkFailed);
        QCOMPARE(world.now, qint64(60000));
        QCOMPARE(world.waits.size(), 240);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().title, StartupChecks::setUpCaption());
        // The problem text reported by the link has to reach the user, behind the words the
        // control puts in front of it.
        QCOMPARE(m_shown.first().text, StartupChecks::linkFailedText(QStringLiteral(
                                           "The link does not answer: no answer within 400 ms")));
    }

    // A simulator whose windows are there but answer nothing is neither taken for
    // absent (a second one would be started) nor waited for: the user is told.
    void hungSimulatorIsToldApartFromNone()
    {
        StartupFixture world;
        world.simulatorRunning();
        world.desktop.unanswering = true;
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupChecks checks(world.services(), flags, link, nullptr);
        QCOMPARE(checks.run(), StartupOutcome::EndNotAnswering);
        // Nothing started, no wait made and no module written: the checks must stop before any of
        // the steps that the other outcomes go through.
        QVERIFY(world.started.isEmpty());
        QVERIFY(world.waits.isEmpty());
        QVERIFY(!QFileInfo::exists(world.installed()));
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().title, StartupChecks::setUpCaption());
        QCOMPARE(m_shown.first().text, StartupChecks::notAnsweringText());
    }

    // A running simulator whose link fails with the module current says why.
    void refusedLinkSaysWhy()
    {
        StartupFixture world;
        // The module has to be current. With an absent or old one the checks would install the
        // shipped module and end with EndAfterSetUp, as the table shows, and the link's reason
        // would not be the subject.
        world.installOldModule(dated(Module::October2));
        world.simulatorRunning();
        world.link.comms->problemText = QStringLiteral("the link at /run/sim cannot be opened");
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupChecks checks(world.services(), flags, link, nullptr);
        QCOMPARE(checks.run(), StartupOutcome::EndLinkFailed);
        QCOMPARE(m_shown.size(), 1);
        QVERIFY2(m_shown.first().text.contains(
                     QStringLiteral("The link does not answer: the link at /run/sim cannot be "
                                    "opened.")),
                 qPrintable(m_shown.first().text));
    }

    // Stops the wait from inside the event callback, as a user's action would during the connect
    // loop.
    void waitCanBeStopped()
    {
        StartupFixture world;
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupServices services = world.services();
        // The services are moved into the checks before the callback can know their address. The
        // callback therefore holds a reference to this pointer, which must be set before run() is
        // called.
        StartupChecks *running = nullptr;
        services.letEventsRun = [&world, &running] {
            if (world.now >= 1000)
                running->stopWaiting();
        };
        StartupChecks checks(std::move(services), flags, link, nullptr);
        running = &checks;
        bool announced = false;
        checks.waitingStarted = [&announced] { announced = true; };
        QCOMPARE(checks.run(), StartupOutcome::EndStopped);
        QVERIFY(announced);
        QVERIFY(m_shown.isEmpty());
        // The stop is asked for once the clock reaches 1000 ms; ending before 2000 shows that the
        // loop notices it soon instead of running to its limit. No message is shown for it.
        QVERIFY(world.now < 2000);
    }

    void failedStartIsFatal()
    {
        StartupFixture world;
        world.startSucceeds = false;
        ProgramFlags flags;
        flags.programfolder = world.programfolder;
        SimbridgeControl link;
        StartupChecks checks(world.services(), flags, link, nullptr);
        QCOMPARE(checks.run(), StartupOutcome::EndAfterFatal);
        // The attempt is recorded although it fails; exactly one entry means that the start is not
        // tried again.
        QCOMPARE(world.started.size(), 1);
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().title, StartupChecks::fatalCaption());
    }

    // Without the registry entry there is no installation to write into: the
    // checks end with the fatal message and touch no file.
    void missingInstallationIsFatalAndWritesNothing()
    {
        StartupFixture world;
        const platform::MemoryRegistry empty;
        QCOMPARE(runWithRegistry(world, empty), StartupOutcome::EndAfterFatal);
        QVERIFY(world.started.isEmpty());
        // A module path built on an empty folder name would begin at the root of the file system,
        // so that is where a stray write would show.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/Modules/FS6IPC.dll")));
        QCOMPARE(m_shown.size(), 1);
    }

    // A registry file with a wrong line is named, with the line, instead of the
    // message that asks for the simulator to be installed again.
    void damagedRegistryFileIsNamed()
    {
        StartupFixture world;
        const QString path = world.dir.filePath(QStringLiteral("registry.ini"));
        StartupFixture::writeFile(path,
                                  "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\flight simulator]\n"
                                  "\"defaulticon\"=\"/fs98/fltsim98.exe,1\n");
        const platform::FileRegistry damaged(path);
        QCOMPARE(runWithRegistry(world, damaged), StartupOutcome::EndAfterFatal);
        QVERIFY(world.started.isEmpty());
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().title, StartupChecks::fatalCaption());
        QVERIFY2(m_shown.first().text.contains(path + QStringLiteral(", line 2: ")),
                 qPrintable(m_shown.first().text));
    }

    // Empty or unreadable modules count as absent; a missing Modules folder is made.
    void moduleStates()
    {
        // The steps build on one another: the same path is first missing, then an empty file, then
        // a module of each date.
        StartupFixture world;
        QCOMPARE(moduleState(world.installed()), ModuleState::Absent);
        StartupFixture::writeFile(world.installed(), QByteArray());
        QCOMPARE(moduleState(world.installed()), ModuleState::Absent);
        world.installOldModule(dated(Module::October1));
        QCOMPARE(moduleState(world.installed()), ModuleState::Outdated);
        world.installOldModule(dated(Module::October2));
        QCOMPARE(moduleState(world.installed()), ModuleState::Current);

        // With the Modules folder gone but the simulator folder still there, installModule must
        // make the folder again before it copies.
        QVERIFY(QDir(world.simfolder + QStringLiteral("Modules")).removeRecursively());
        QVERIFY(installModule(world.installed(), shippedModulePath(world.programfolder)));
        QCOMPARE(StartupFixture::readFile(world.installed()), StartupFixture::shippedBytes());
        // No simulator folder, no Modules folder made for it.
        const QString nowhere = world.dir.path() + QStringLiteral("/gone/");
        // Here the simulator folder itself is missing, so the call must report failure and leave
        // nothing behind.
        QVERIFY(
            !installModule(installedModulePath(nowhere), shippedModulePath(world.programfolder)));
        QVERIFY(!QFileInfo::exists(nowhere));
    }

private:
    // Messages shown since init(), oldest first.
    QList<ShownMessage> m_shown;
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below.
QTEST_MAIN(TestStartupChecks)
#include "test_startupchecks.moc"
