// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: the checks run at its load, the animation (or the title
// picture when there is none) and the hand-over, which a click brings forward;
// and the wait dialog.

#include "kit/fomwait.h"
#include "kit/MessageBox.h"
#include "shell/fomtitle.h"
#include "SimbridgeControl.h"
#include "StartupFixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

class TestFomtitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        setMessageAnswerer([this](const ShownMessage &message) {
            m_shown << message;
            return boxanswer::Ok;
        });
    }
    void cleanup()
    {
        setMessageAnswerer(nullptr);
        m_shown.clear();
    }

    // Without an animation to play, the title picture stands and the hand-over
    // still follows, once.
    void handsOverWithoutAnimation()
    {
        StartupFixture world;
        world.simulatorRunning();
        world.linkAnswers();
        ProgramFlags flags;
        auto *title = new fomtitle(flags);
        int handOvers = 0;
        title->handOver = [&handOvers] { ++handOvers; };
        QCOMPARE(title->load(world.programfolder, world.services()), StartupOutcome::Continue);
        QCOMPARE(flags.programfolder, world.programfolder);
        QCOMPARE(flags.simfolder, world.simfolder);
        QVERIFY(flags.simwindow != 0);
        QVERIFY(title->Timer1().isActive());
        QVERIFY(!title->frmdetails()->isVisibleTo(title));
        title->show();

        QTRY_COMPARE_WITH_TIMEOUT(handOvers, 1, 5000);
        QVERIFY(title->frmdetails()->isVisibleTo(title));
        QVERIFY(!title->pictitle()->isVisibleTo(title));
        const QLabel *loading = title->findChild<QLabel *>(QStringLiteral("lblloading"));
        QCOMPARE(loading->text(), QStringLiteral("Loading Navoria - Please wait.."));
        QVERIFY(!title->Timer1().isActive());
        QVERIFY(!title->Timer2().isActive());
        QVERIFY(m_shown.isEmpty());
        delete title;
    }

    void clickSkipsToTheHandOver()
    {
        StartupFixture world;
        world.simulatorRunning();
        world.linkAnswers();
        ProgramFlags flags;
        auto *title = new fomtitle(flags);
        int handOvers = 0;
        title->handOver = [&handOvers] { ++handOvers; };
        QCOMPARE(title->load(world.programfolder, world.services()), StartupOutcome::Continue);
        title->show();
        QTest::mouseClick(title->pictitle(), Qt::LeftButton);
        QVERIFY(title->frmdetails()->isVisibleTo(title));
        QVERIFY(!title->Timer1().isActive());
        QVERIFY(title->Timer2().isActive());
        QTRY_COMPARE_WITH_TIMEOUT(handOvers, 1, 5000);
        // A second click after the hand-over started changes nothing.
        QTest::mouseClick(title->frmdetails(), Qt::LeftButton);
        QVERIFY(!title->Timer2().isActive());
        QCOMPARE(handOvers, 1);
        delete title;
    }

    // While a started simulator is awaited the title screen is up, above the
    // simulator's window, with the whole hint readable, and a click anywhere on
    // it gives up the wait.
    void clickStopsTheWaitForTheSimulator_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("picture") << QStringLiteral("picture");
        QTest::newRow("hint") << QStringLiteral("hint");
        QTest::newRow("corner") << QStringLiteral("corner");
    }

    void clickStopsTheWaitForTheSimulator()
    {
        QFETCH(QString, where);
        StartupFixture world;
        ProgramFlags flags;
        QPointer<fomtitle> title = new fomtitle(flags);
        StartupServices services = world.services();
        QString hintSeen;
        bool hintFits = false;
        bool onTop = false;
        services.letEventsRun = [&] {
            if (!title->isVisible())
                return;
            const QLabel *hint = title->hint();
            hintSeen = hint->text();
            // Wrapped to its width, the text needs no more height than it has, and
            // the label lies inside the screen.
            hintFits = hint->isVisible() && hint->wordWrap() &&
                       hint->heightForWidth(hint->width()) <= hint->height() &&
                       title->rect().contains(hint->geometry());
            onTop = title->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (where == QStringLiteral("picture"))
                QTest::mouseClick(title->pictitle(), Qt::LeftButton);
            else if (where == QStringLiteral("hint"))
                QTest::mouseClick(title->hint(), Qt::LeftButton);
            else
                QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(2, 2));
        };
        QCOMPARE(title->load(world.programfolder, std::move(services)), StartupOutcome::EndStopped);
        QCOMPARE(world.started.size(), 1);
        QVERIFY(hintSeen.contains(QStringLiteral("Starting Microsoft Flight Simulator 98")));
        QVERIFY(hintSeen.contains(QStringLiteral("Navoria then closes")));
        QVERIFY(hintFits);
        QVERIFY(onTop);
        QVERIFY(!title->Timer1().isActive());
        QVERIFY(m_shown.isEmpty());
        delete title;
    }

    void fatalEndShowsNothingMore()
    {
        StartupFixture world;
        QVERIFY(QFile::remove(shippedModulePath(world.programfolder)));
        ProgramFlags flags;
        auto *title = new fomtitle(flags);
        QCOMPARE(title->load(world.programfolder, world.services()), StartupOutcome::EndAfterFatal);
        QVERIFY(!title->Timer1().isActive());
        QVERIFY(!title->isVisible());
        QCOMPARE(m_shown.size(), 1);
        delete title;
    }

    // The wait dialog shown around a request: on top of everything and centred.
    void waitDialogStandsTopmostAndCentred()
    {
        fomwait wait;
        QCOMPARE(wait.lblwait()->text(), QStringLiteral("Proccessing request - Please wait..."));
        QCOMPARE(wait.size(), QSize(258, 64)); // 3864 x 960 twips
        QVERIFY(wait.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(wait.windowFlags() & Qt::FramelessWindowHint);
        wait.showWaiting();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY((wait.geometry().center() - screenCentre).manhattanLength() <= 2);
    }

private:
    QList<ShownMessage> m_shown;
};

QTEST_MAIN(TestFomtitle)
#include "test_fomtitle.moc"
