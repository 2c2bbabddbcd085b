// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's windows as another program drives them through the platform
// layer's window client: the speed command at menu positions 2, 2, 1 and its
// dialog, the directory dialog and its owner, minimising.

#include "AircraftTable.h"
#include "DesktopWindows.h"
#include "FlightReadout.h"
#include "PublishedWindows.h"
#include "SimFixture.h"
#include "SimMainWindow.h"
#include "SimWindowsClient.h"
#include "SpeedDialog.h"
#include "WindowService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using platform::ShowCommand;
using platform::SimWindowsClient;
using platform::WindowHandle;

namespace {

// Drives the simulator's real main window over its window socket, as another program would. The
// windows and the service live on the GUI thread, while the blocking client calls run through
// onClientThread, which keeps the GUI thread's events going so that the service can answer. What
// the client saw comes back as a value and is checked on the GUI thread, next to the simulation's
// own state. init and cleanup build and take down a simulator around every test.
const QString MainTitle = QStringLiteral("Microsoft Flight Simulator 98");
const QString DirectoryTitle = QStringLiteral("Airport/Facility Directory");

} // namespace

class TestSimWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, and before every row of a test with data. The window is built on the
    // fixture's session, so the session has to be started first.
    void init()
    {
        m_sim = std::make_unique<SimFixture>();
        m_sim->start();
        m_window = std::make_unique<SimMainWindow>(*m_sim->session);
        m_window->show();
        m_service = std::make_unique<WindowService>(m_published);
        m_endpoint = m_sim->dir.filePath(QStringLiteral("windows"));
        QString error;
        QVERIFY2(m_service->listen(m_endpoint, &error), qPrintable(error));
    }

    // Taken down in the reverse order of init: the service stops answering before the window goes,
    // and the window goes before the session it refers to.
    void cleanup()
    {
        m_service.reset();
        m_window.reset();
        m_sim.reset();
    }

    void speedCommandStopsTheAircraft()
    {
        // The simulation must be moving first, or the zero at the end would prove nothing. The
        // comparison is rounded, so 119.5 up to just under 120.5 passes.
        m_sim->session->simulation().setSpeed(120);
        QCOMPARE(qRound(m_sim->session->simulation().status().airspeedKnots), 120);

        // A copy of the path for the client's thread, so the work captures no member of the test
        // object.
        const QString endpoint = m_endpoint;
        const auto filled = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            // Menu positions count from 0, so 2 is the third menu of the bar.
            const auto aircraft = desktop.subMenu(desktop.menuBar(main), 2);
            const int id = desktop.menuItemId(desktop.subMenu(aircraft, 2), 1);
            // A position that holds a submenu answers -1 for its identifier, so a changed menu
            // layout ends the attempt here, before any command is sent.
            if (!main || id <= 0 || !desktop.sendCommand(main, id, 800))
                return false;
            // The empty title asks for an untitled window and does not match just any dialog; the
            // directory test below relies on this too.
            const WindowHandle dialog = desktop.findWindow(platform::dialogClass(), QString());
            // Evaluated from left to right, so the field is filled before OK is sent, and a step
            // that fails keeps OK from being sent at all.
            return dialog && desktop.owner(dialog) == main &&
                   desktop.dialogItem(dialog, SpeedDialog::CurrentSpeedId) &&
                   desktop.setText(desktop.dialogItem(dialog, SpeedDialog::NewSpeedId),
                                   QStringLiteral("0")) &&
                   desktop.sendCommand(dialog, platform::OkButtonId, 800);
        });
        // An empty result means the client got no answer in time; false means it was answered but
        // a step failed.
        QVERIFY(filled.has_value());
        QVERIFY(*filled);
        QCOMPARE(m_sim->session->simulation().status().airspeedKnots, 0.0);

        // The dialog is gone once confirmed, so nothing untitled blocks any more.
        QTRY_VERIFY(!findFromClient(platform::dialogClass(), QString()));
    }

    void menuItemsAtTheSpeedPath()
    {
        const QString endpoint = m_endpoint;
        const auto ids = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const auto bar = desktop.menuBar(desktop.findWindow(std::nullopt, MainTitle));
            // Walks the path to the speed command level by level: the third entry of the bar, the
            // third entry of that menu, then the second entry of its submenu. The last call asks
            // for a position the bar does not have.
            return std::make_tuple(
                desktop.menuItemId(bar, 2), desktop.menuItemId(desktop.subMenu(bar, 2), 2),
                desktop.menuItemId(desktop.subMenu(desktop.subMenu(bar, 2), 2), 1),
                desktop.subMenu(bar, 9));
        });
        QVERIFY(ids.has_value());
        const auto [barItem, subMenuItem, speedItem, missing] = *ids;
        QCOMPARE(barItem, -1);     // a submenu, not a command
        QCOMPARE(subMenuItem, -1); // likewise
        QCOMPARE(speedItem, int(SimMainWindow::SpeedId));
        // A missing submenu is handle 0, unlike the -1 for an entry that has no command
        // identifier.
        QCOMPARE(missing, 0u);
    }

    void directoryIsOwnedByTheMainWindow()
    {
        // Not there beforehand, so the dialog found later is the one the command opened.
        QCOMPARE(findFromClient(platform::dialogClass(), DirectoryTitle), 0u);
        const QString endpoint = m_endpoint;
        const auto owned = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            // The result is not looked at, because a command that did nothing shows in the dialog
            // not being found.
            desktop.sendCommand(main, SimMainWindow::DirectoryId, 800);
            const WindowHandle dialog = desktop.findWindow(platform::dialogClass(), DirectoryTitle);
            // Without the check on main, two handles of 0 would compare equal and pass for
            // ownership.
            return std::make_pair(dialog != 0, main != 0 && desktop.owner(dialog) == main);
        });
        QVERIFY(owned.has_value());
        QVERIFY(owned->first);
        QVERIFY(owned->second);
        // Not the untitled dialog: that one is the speed dialog alone.
        QCOMPARE(findFromClient(platform::dialogClass(), QString()), 0u);
    }

    // Takes the state before, after minimising and after restoring through one client, so the
    // expected answers are false, true, false.
    void minimisedAndRestored()
    {
        const QString endpoint = m_endpoint;
        const auto states = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            const bool before = desktop.isMinimised(main);
            desktop.showWindow(main, ShowCommand::Minimise);
            const bool minimised = desktop.isMinimised(main);
            desktop.showWindow(main, ShowCommand::Restore);
            return std::make_tuple(before, minimised, desktop.isMinimised(main));
        });
        QVERIFY(states.has_value());
        QCOMPARE(*states, std::make_tuple(false, true, false));

        // This time the window is minimised from the simulator's side, and the client must see
        // that as well.
        m_window->showMinimized();
        QVERIFY(isMinimisedFromClient());
    }

    // Puts two requests that must fail and a search that must find nothing next to one that must
    // succeed: the main window's title coming back shows that the client was connected and its
    // handle good.
    void unknownHandlesAndCommandsFail()
    {
        const QString endpoint = m_endpoint;
        const auto answers = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            return std::make_tuple(desktop.sendCommand(main, 9999, 800),
                                   desktop.setText(987654, QStringLiteral("x")),
                                   desktop.text(main).value_or(QString()),
                                   desktop.findWindow(std::nullopt, QStringLiteral("Nothing")));
        });
        QVERIFY(answers.has_value());
        QCOMPARE(*answers, std::make_tuple(false, false, MainTitle, WindowHandle(0)));
    }

    void aircraftMenuChangesTheAircraft()
    {
        const QString endpoint = m_endpoint;
        const auto chosen = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            // Entry 0 of the third menu is the submenu of aircraft, in the order of
            // AircraftTable::titles.
            const auto aircraftMenu = desktop.subMenu(desktop.subMenu(desktop.menuBar(main), 2), 0);
            return desktop.sendCommand(main, desktop.menuItemId(aircraftMenu, 2), 800);
        });
        // A refused command and a wait that ran out both count as failure.
        QVERIFY(chosen.value_or(false));
        const QString third = AircraftTable::titles().at(2);
        QCOMPARE(m_sim->session->simulation().aircraft().title, third);
        // The choice is also written to the installation, so a new start would begin with this
        // aircraft.
        QCOMPARE(m_sim->session->installation().startingAircraft(), third);
    }

    void secondSpeedCommandKeepsOneDialog()
    {
        const QString endpoint = m_endpoint;
        const auto dialogs = onClientThread([endpoint] {
            SimWindowsClient desktop(endpoint);
            const WindowHandle main = desktop.findWindow(std::nullopt, MainTitle);
            desktop.sendCommand(main, SimMainWindow::SpeedId, 800);
            const WindowHandle first = desktop.findWindow(platform::dialogClass(), QString());
            // Sent while the first dialog is still open, which must lead to that one again and not
            // to a second.
            desktop.sendCommand(main, SimMainWindow::SpeedId, 800);
            return std::make_pair(first, desktop.findWindow(platform::dialogClass(), QString()));
        });
        QVERIFY(dialogs.has_value());
        QVERIFY(dialogs->first != 0);
        QCOMPARE(dialogs->second, dialogs->first);
        // Counted among the window's children as well, which would reveal a second dialog the
        // client's search did not return.
        QCOMPARE(m_window->findChildren<SpeedDialog *>().size(), 1);
    }

    void readoutShowsTheSimulatorsStates()
    {
        FlightSimulation &simulation = m_sim->session->simulation();
        // The readout is read only after a refresh, so each comparison sees the change made just
        // before it.
        const auto state = [this] {
            m_window->refresh();
            return m_window->readout().value(QStringLiteral("State"));
        };
        QCOMPARE(state(), QStringLiteral("on the ground"));
        simulation.setPaused(true);
        QCOMPARE(state(), QStringLiteral("paused"));
        // The pause is still on, so both states are listed, the pause first.
        simulation.setSlew(true);
        QCOMPARE(state(), QStringLiteral("paused, slewing"));
    }

    void secondServiceOnTheSameEndpointIsRefused()
    {
        PublishedWindows other;
        WindowService second(other);
        QString error;
        // init's service already listens there. The probing connection succeeds without that
        // service's event loop running, because the system completes it as soon as a socket is
        // listening.
        QVERIFY(!second.listen(m_endpoint, &error));
        QVERIFY(error.contains(QStringLiteral("another simulator")));
    }

    // Each row gives what stands at the endpoint, whether the folder is the user's alone, and
    // whether listening should then succeed.
    void onlyALeftSocketOfOursIsReplaced_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<bool>("privateFolder");
        QTest::addColumn<bool>("serves");
        QTest::newRow("nothing there") << QString() << true << true;
        QTest::newRow("socket nobody serves") << QStringLiteral("socket") << true << true;
        QTest::newRow("a file of the user's") << QStringLiteral("file") << true << false;
        QTest::newRow("a folder") << QStringLiteral("folder") << true << false;
        // Nothing stands at the endpoint in this row, so the refusal can only come from the
        // folder's rights.
        QTest::newRow("folder open to others") << QString() << false << false;
    }

    void onlyALeftSocketOfOursIsReplaced()
    {
        QFETCH(QString, leftover);
        QFETCH(bool, privateFolder);
        QFETCH(bool, serves);
        // A folder apart from the one init's service uses, so changing its rights leaves that
        // service alone.
        const QString folder = m_sim->dir.filePath(QStringLiteral("place"));
        QVERIFY(QDir().mkpath(folder));
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Open to others means mode 0705 here: the owner's rights plus reading and entering for
        // everyone else, which the service's mask of 077 catches.
        QVERIFY(QFile::setPermissions(
            folder, privateFolder ? owner : owner | QFile::ReadOther | QFile::ExeOther));
        const QString endpoint = folder + QStringLiteral("/windows");
        if (leftover == QStringLiteral("socket")) {
            // Bound and closed without removing: what a simulator that crashed leaves.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(endpoint);
            // The extra byte copies the terminating zero of the path.
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
            // Binding makes the socket file, but with no listener behind it a connection is
            // refused, which is how the service tells that nobody serves there.
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
        } else if (leftover == QStringLiteral("file")) {
            QFile file(endpoint);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own notes");
        } else if (leftover == QStringLiteral("folder")) {
            QVERIFY(QDir().mkpath(endpoint));
        }

        PublishedWindows other;
        WindowService service(other);
        QString error;
        QCOMPARE(service.listen(endpoint, &error), serves);
        // The reason must be filled in exactly when listening fails.
        QCOMPARE(error.isEmpty(), serves);
        // Being refused is not enough: the user's file must still hold what it held before.
        if (leftover == QStringLiteral("file")) {
            QFile file(endpoint);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the user's own notes"));
        }
        if (leftover == QStringLiteral("folder"))
            QVERIFY(QFileInfo(endpoint).isDir());
    }

    void clientThatNeverReadsIsCutOff()
    {
        // Asks and asks without ever reading an answer, until the simulator hangs
        // up; gives up after far more than the simulator may keep for it.
        const QByteArray path = QFile::encodeName(m_endpoint);
        // The client uses plain socket calls, since SimWindowsClient would read its answers.
        const auto cutOff = onClientThread([path] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                return false;
            // A send waits at most 200,000 microseconds, a fifth of a second. Once the buffers are
            // full it returns with EAGAIN and the loop tries again, instead of blocking for good.
            const timeval wait{0, 200000};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            QByteArray questions;
            // One question is 14 bytes with its newline, so a batch of 1000 is 14,000 bytes.
            for (int i = 0; i < 1000; ++i)
                questions += "{\"op\":\"find\"}\n";
            qint64 sent = 0;
            bool hungUp = false;
            // Stops at 64 MiB of questions, 64 times the unread answers the service puts up with.
            while (!hungUp && sent < 64 * WindowService::MaxUnreadAnswerBytes) {
                // MSG_NOSIGNAL turns the hang-up into an error code; otherwise SIGPIPE would end
                // the whole test program. Errors that only mean "not now" do not count as a
                // hang-up.
                const ssize_t n =
                    ::send(fd, questions.constData(), size_t(questions.size()), MSG_NOSIGNAL);
                if (n > 0)
                    sent += n;
                else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    hungUp = true;
            }
            ::close(fd);
            return hungUp;
        });
        QVERIFY(cutOff.has_value());
        QVERIFY(*cutOff);
    }

private:
    // One search by a client of its own, to be called from the GUI thread. A wait that runs out
    // gives 0, the same as no window found.
    WindowHandle findFromClient(const QString &className, const QString &title)
    {
        const QString endpoint = m_endpoint;
        return onClientThread(
                   [=] { return SimWindowsClient(endpoint).findWindow(className, title); })
            .value_or(0);
    }

    // Looks the window up afresh for every call; false also stands for a client that got no answer
    // in time.
    bool isMinimisedFromClient()
    {
        const QString endpoint = m_endpoint;
        return onClientThread([=] {
                   SimWindowsClient desktop(endpoint);
                   return desktop.isMinimised(desktop.findWindow(std::nullopt, MainTitle));
               })
            .value_or(false);
    }

    std::unique_ptr<SimFixture> m_sim;
    // Held by value and not rebuilt by init, so it outlives the service of each test, which keeps
    // a reference to it.
    PublishedWindows m_published;
    std::unique_ptr<SimMainWindow> m_window;
    std::unique_ptr<WindowService> m_service;
    QString m_endpoint;
};

QTEST_MAIN(TestSimWindows)
#include "test_simwindows.moc"
