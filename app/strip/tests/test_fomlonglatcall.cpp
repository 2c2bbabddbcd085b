// SPDX-License-Identifier: GPL-3.0-or-later
// The heading strip against a small store and an in-memory desktop: its load and
// place, the popup by rapid movement, compact and extended, dragging, the pause,
// the on-screen and current-screen commands, the tray's clicks and the runways.

#include "automation/picctview.h"
#include "automation/SimulatorWindow.h"
#include "FakeDesktop.h"
#include "FixtureStore.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "SimbridgeControl.h"
#include "strip/StripMenu.h"
#include "strip/StripTray.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The departure panel's header once the position has been taken from the aircraft. Comparing with
// it tells whether a command really read the simulator or left the chosen departure standing.
const QString EnRoute = QStringLiteral("DEPARTURE - (EN ROUTE)");

// Twips of a pixel measure, as the strip measures itself.
double inTwips(int pixels)
{
    // Fifteen twips make a pixel, so 76 pixels give 1140. Going the other way loses a fraction,
    // since widgets sit on whole pixels, and an expected place has to be rounded before it is
    // compared.
    return pixels * 15.0;
}

// Joins hemisphere, degrees, minutes and seconds of the latitude and then of the longitude into
// one string such as "N 51 30 0 W 1 15 0", so that one comparison covers the whole position.
QString departurePosition(const RoutePanel &p)
{
    return QStringList{p.lblnorthsouth->text(),  p.lblnorthsouthd->text(), p.lblnorthsouthm->text(),
                       p.lblnorthsouths->text(), p.lblwesteast->text(),    p.lblwesteastd->text(),
                       p.lblwesteastm->text(),   p.lblwesteasts->text()}
        .join(QLatin1Char(' '));
}

} // namespace

// Drives a real ProgramHub through its handlers, menu actions and widgets with its surroundings
// replaced: the desktop is a fake to which windows are added, time comes from m_clock, beeps and
// delays are counted, and popups are noted instead of opened. QTest runs init before each test and
// each row of test data and cleanup after it, so no strip is shared between them. The simulator
// counts as closed until openSimulator adds its window.
class TestHeadingStrip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsHiddenAtTheTopRightAndEndsTheTitleScreen();
    void offersTheMenuWithLaterItemsGreyed();
    void rapidMovementOpensThePopup_data();
    void rapidMovementOpensThePopup();
    void ignoresMovesAtTheSameClockReading();
    void overlayMovesArriveInTwips();
    void showmoreExtendsUpFromTheBottomEdge();
    void showmoreCompactsWithoutMoving();
    void dragsOnlyWhileCompact();
    void togglepauseBeepsAndMarksThePause();
    void pauseItemKeepsOneCheckMarkPerClick();
    void toggleonscreenShowsAndHidesWithTheCheckMark();
    void withoutATrayTheStripStaysTheWayBack();
    void showcurrentSuspendsAndNotesTheScreen();
    void nextpageAlternatesPages();
    void trayLeftClickWithNoScreenHiddenShowsMainScreen();
    void trayRightClickOpensThePopupAndOthersAreIgnored();
    void trayIconCarriesTheTip();
    void updatepositionWithSimulatorClosedChangesNothing();
    void updatepositionReadsTheAircraftWhenTheSimulatorIsOpen();
    void towerItemsNeedTheSimulatorAndNoFlyPast();
    void recalcheadingWithSimulatorClosedRecomputesFromTheDeparture();
    void updateheadingSetsTheAutopilotUnlessItsItemIsGreyed();
    void runwayChoiceFollowsTheMainScreen();

private:
    fommain &screen() { return *m_strip->mainScreen(); }
    SimbridgeControl &link() { return *screen().simbridge(); }
    void moveOver(double x, double y, float at, int overlay = 0);
    void openSimulator();

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ProgramHub> m_strip;
    // Points at the desktop handed over to the hub, so it is good for as long as m_strip lives.
    platform::FakeDesktop *m_desktop = nullptr;
    // Seconds, as the strip's clock hook returns them. The strip takes the time of a move from
    // here and not from the mouse event.
    float m_clock = 0;
    int m_beeps = 0;
    int m_delays = 0;
    // The places where the menu was asked to open. Noting them keeps a real popup from waiting for
    // a choice in the middle of a test.
    QList<QPoint> m_popups;
};

// The answerer, the hooks and the menu opener are in place before load runs, so that loading
// already works with the replacements.
void TestHeadingStrip::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(!writeFixtureStore(m_folder->path()).isEmpty());
    setMessageAnswerer([](const ShownMessage &) { return boxanswer::Ok; });
    auto desktop = std::make_unique<platform::FakeDesktop>();
    // Taken before the move below, which leaves the local pointer empty.
    m_desktop = desktop.get();
    m_strip = std::make_unique<ProgramHub>(std::move(desktop));
    m_clock = 0;
    m_beeps = 0;
    m_delays = 0;
    m_popups.clear();
    m_strip->setHooks({[this] { return m_clock; }, [this] { ++m_beeps; }, [this] { ++m_delays; }});
    m_strip->menu().setOpener([this](const QPoint &at) { m_popups.append(at); });
    QString error;
    QVERIFY2(m_strip->load(m_folder->path(), &error), qPrintable(error));
    // Loading may itself delay or look for windows. Both counts return to zero so that the numbers
    // a test expects come from its own steps.
    m_delays = 0;
    m_desktop->findCalls = 0;
    // The link must be down so that its properties are plain stored values here.
    QVERIFY(!link().FS98Talking());
}

void TestHeadingStrip::cleanup()
{
    // The strip goes first, while the message answerer is still set and the folder it was loaded
    // from still exists.
    m_strip.reset();
    setMessageAnswerer({});
}

void TestHeadingStrip::moveOver(double x, double y, float at, int overlay)
{
    // The clock has to be set before the call, because the handler reads it to work out the speed.
    // The coordinates are already twips, as this goes past the event filter that converts pixels.
    m_clock = at;
    m_strip->lblpop_MouseMove(overlay, x, y);
}

void TestHeadingStrip::openSimulator()
{
    // The strip finds the simulator by looking for a window, so one of this class and title is
    // enough to make it count as open. The values it reads are those the test has stored in the
    // link.
    m_desktop->addWindow(QStringLiteral("FS98MAIN"), SimulatorWindow::mainWindowTitle());
}

void TestHeadingStrip::loadsHiddenAtTheTopRightAndEndsTheTitleScreen()
{
    // A second strip, loaded as the title screen hands over to it.
    QPointer<QWidget> title = new QWidget;
    // Shown first, so that the check for a hidden title screen after the load can tell that the
    // load hid it.
    title->show();
    ProgramHub strip(std::make_unique<platform::FakeDesktop>());
    QString error;
    QVERIFY2(strip.load(m_folder->path(), &error, title), qPrintable(error));
    QVERIFY(title.isNull() || title->isHidden());
    // A widget may be deleted only when events run. This waits with the event loop going until the
    // QPointer turns null, which proves the title screen is gone and not just out of sight.
    QTRY_VERIFY(title.isNull());

    // Without a notification area to come back through, the strip shows.
    QCOMPARE(strip.isHidden(), StripTray::available());
    QCOMPARE(strip.menu().mpoponscreen->isChecked(), !StripTray::available());
    QVERIFY(strip.mainScreen()->isVisible());
    QVERIFY(strip.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(strip.windowFlags().testFlag(Qt::FramelessWindowHint));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // 4236 / 15 is 282.4, held as 282 whole pixels.
    QCOMPARE(strip.width(), 282); // 4236 twips
    // A quarter of the width is left free on the right. In whole numbers 282 / 4 is 70, so on a
    // screen 1920 pixels wide the strip starts at 1920 - 282 - 70 = 1568.
    QCOMPARE(strip.x(), screenWidth - 282 - 282 / 4);
    QCOMPARE(strip.y(), -2);      // 28 twips off the top
    QCOMPARE(strip.height(), 18); // 276 twips, which counts as compact
    QVERIFY(strip.canmove());
    // The folder is kept with a slash at its end, though load was given it without one.
    QCOMPARE(strip.flags().programfolder, m_folder->path() + QLatin1Char('/'));
}

// Captions are compared character for character, including the space that ends the on-screen one.
// Submenus are checked through their menuAction, which carries caption and enabled state like a
// plain item. Auto takeoff cannot be cancelled before it has begun, so that item starts out
// greyed.
void TestHeadingStrip::offersTheMenuWithLaterItemsGreyed()
{
    const StripMenu &m = m_strip->menu();
    QCOMPARE(m.mpop()->title(), QStringLiteral("Interactive"));
    struct Item
    {
        QAction *action;
        const char *caption;
        bool enabled;
    };
    const Item items[] = {
        {m.mpopupdateposition, "Uptdate current position", true},
        {m.mpoprecalc, "Recalculate heading to fly", true},
        {m.mpopupdate, "Update heading in Flight Sim 98", true},
        {m.mpopctower->menuAction(), "Set control tower view", true},
        {m.mpopwhere->menuAction(), "Where am I in Flight Sim 98", true},
        {m.mpoponscreen, "Toggle the on-screen details ", true},
        {m.mpoppause, "Toggle pause automatic updating", true},
        {m.mpopshowmain, "Show the current screen", true},
        {m.mpoptakeoff, "Get this baby off the ground", true},
        {m.mpopcanceltakeoff, "Cancel auto takeoff", false},
        {m.mpopexit, "Exit pop-up menu", true},
        {m.mpopmap, "Show the map of the flight", true},
    };
    for (const Item &item : items) {
        QCOMPARE(item.action->text(), QString::fromLatin1(item.caption));
        // The caption is passed as the message, so a failure tells which row of the table it came
        // from.
        QVERIFY2(item.action->isEnabled() == item.enabled, item.caption);
    }
    QCOMPARE(m.mpoponscreen->isChecked(), m_strip->isVisible());
    QVERIFY(!m.mpoppause->isChecked());
    // Eleven items and three separators as the menu always had them, then the
    // map after a separator of its own.
    const QList<QAction *> actions = m.mpop()->actions();
    QCOMPARE(actions.count(), 16);
    QCOMPARE(actions.indexOf(m.mpopexit), 13);
    QVERIFY(actions[14]->isSeparator());
    QCOMPARE(actions[15], m.mpopmap);
}

// The limit is 11000 twips a second, tested on each axis by itself. A float near 40000 moves in
// steps of 1/256, so the gap between the two moves is really 13/256, about 0.0508 seconds. That
// makes 1000 twips about 19700 a second and 500 about 9850, both far enough from the limit for the
// rounding not to matter. The turning point lies near 559 twips.
void TestHeadingStrip::rapidMovementOpensThePopup_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("opens");
    // 0.05 seconds between the two moves.
    QTest::newRow("1000 twips across: 20000 a second") << 1000.0 << 0.0 << true;
    QTest::newRow("500 twips across: 10000 a second") << 500.0 << 0.0 << false;
    // Movement to the left gives a negative difference, so this row needs the speed to be taken
    // without its sign.
    QTest::newRow("1000 twips back across") << -1000.0 << 0.0 << true;
    QTest::newRow("1000 twips down") << 0.0 << 1000.0 << true;
    // Along the diagonal this is about 707 twips, or some 13900 a second, which would pass the
    // limit. The menu stays shut because neither axis passes it alone.
    QTest::newRow("500 twips both ways") << 500.0 << 500.0 << false;
}

void TestHeadingStrip::rapidMovementOpensThePopup()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, opens);
    // The first move is compared with the start (0, 0 at time 0): far too slow.
    moveOver(2000, 150, 40000.0F);
    QVERIFY(m_popups.isEmpty());
    moveOver(2000 + dx, 150 + dy, 40000.05F);
    QCOMPARE(m_popups.size(), opens ? 1 : 0);
    // The place is noted whether or not the menu opened, so the next speed is measured from here.
    QCOMPARE(m_strip->lastx(), 2000 + dx);
    QCOMPARE(m_strip->lasty(), 150 + dy);
    QCOMPARE(m_strip->lasttime(), 40000.05F);
}

// With no time between two moves the speed would be a division by zero. The handler returns before
// it measures or stores anything, so the jump to 4000, 250 opens no menu and leaves the first move
// as the last one known.
void TestHeadingStrip::ignoresMovesAtTheSameClockReading()
{
    moveOver(300, 100, 500.0F);
    moveOver(4000, 250, 500.0F);
    QVERIFY(m_popups.isEmpty());
    QCOMPARE(m_strip->lastx(), 300.0);
    QCOMPARE(m_strip->lasty(), 100.0);
    QCOMPARE(m_strip->lasttime(), 500.0F);
    // The next reading is measured from the move that counted.
    moveOver(1600, 100, 500.1F);
    // 1300 twips in a tenth of a second is 13000 a second, over the limit.
    QCOMPARE(m_popups.size(), 1);
}

// Unlike moveOver, this sends real mouse events, so it covers the way through the event filter:
// finding the overlay that was moved over and turning its pixels into twips.
void TestHeadingStrip::overlayMovesArriveInTwips()
{
    for (int overlay : {0, 1, 2}) {
        QLabel *catcher = m_strip->lblpop(overlay);
        QCOMPARE(catcher->objectName(), QStringLiteral("lblpop(%1)").arg(overlay));
        // Each overlay gets a reading of its own: 100, 101, 102. The same reading again would be
        // dropped by the handler, and since the point is the same for the three, the time is what
        // shows that the later ones arrived.
        m_clock = 100.0F + static_cast<float>(overlay);
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 4), catcher->mapToGlobal(QPointF(20, 4)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(catcher, &move);
        // 20 and 4 pixels at 15 twips each give 300 and 60.
        QCOMPARE(m_strip->lastx(), 300.0);
        QCOMPARE(m_strip->lasty(), 60.0);
        QCOMPARE(m_strip->lasttime(), m_clock);
    }
}

void TestHeadingStrip::showmoreExtendsUpFromTheBottomEdge()
{
    const int screenHeight = m_strip->screen()->geometry().height();
    m_strip->move(100, screenHeight - 30);
    m_strip->showmore();
    QCOMPARE(m_strip->height(), 76); // 1140 twips
    // The bottom sits 50 twips (about 3 pixels) above the screen's bottom edge.
    QCOMPARE(inTwips(m_strip->y()), std::round((inTwips(screenHeight) - 1140 - 50) / 15) * 15);
    QCOMPARE(m_strip->x(), 100);
    // With this off, cmdmove_MouseMove returns at once, so the extended strip cannot be dragged
    // off its place.
    QVERIFY(!m_strip->canmove());
    QCOMPARE(m_strip->cmddetails()->text(), QStringLiteral("Less"));
    QCOMPARE(m_strip->cmdmove()->toolTip(), QStringLiteral("can't move window whilst extended."));
    QCOMPARE(m_delays, 1);

    // Extending where there is room leaves the strip where it is.
    m_strip->showmore();
    // The call before this one compacted the strip again, so the next call extends it from the new
    // place.
    m_strip->move(100, 40);
    m_strip->showmore();
    QCOMPARE(m_strip->y(), 40);
}

// The first call extends, the second compacts. The top is put 13 pixels above the bottom edge, as
// 200 / 15 is cut to a whole number, so even the compact strip reaches past the edge. It must stay
// there: the shift upwards belongs to extending alone.
void TestHeadingStrip::showmoreCompactsWithoutMoving()
{
    m_strip->showmore();
    const int screenHeight = m_strip->screen()->geometry().height();
    const int top = screenHeight - 200 / 15; // 200 twips above the bottom edge
    m_strip->move(100, top);
    m_strip->showmore();
    // Compacting gives 300 twips, not the 276 that the strip has after loading, hence 20 pixels
    // here and 18 there.
    QCOMPARE(m_strip->height(), 20); // 300 twips
    QCOMPARE(m_strip->y(), top);
    QVERIFY(m_strip->canmove());
    QCOMPARE(m_strip->cmddetails()->text(), QStringLiteral("More"));
    QCOMPARE(m_strip->cmdmove()->toolTip(), QStringLiteral("Press, hold and drag to move window."));
    QCOMPARE(m_delays, 2);
}

void TestHeadingStrip::dragsOnlyWhileCompact()
{
    m_strip->move(300, 100);
    // The button's place in the strip (96, 24 twips) is the grab point.
    const auto drag = [this](double x, double y) {
        // The press notes the grab point and starts the drag, the move shifts the strip by the
        // pointer's distance from that point, and the release ends the drag.
        m_strip->cmdmove_MouseDown();
        m_strip->cmdmove_MouseMove(x, y);
        m_strip->cmdmove_MouseUp();
    };
    // 150 and 300 twips past the grab point are 10 and 20 pixels, which takes the strip from 300,
    // 100 to 310, 120.
    drag(96 + 150, 24 + 300);
    QCOMPARE(m_strip->pos(), QPoint(310, 120));
    QVERIFY(!m_strip->dragging());

    m_strip->cmdmove_MouseMove(96 + 150, 24);
    QCOMPARE(m_strip->pos(), QPoint(310, 120)); // no button held

    // Extending withdraws the leave to move, so the same drag that worked before has no effect
    // until the strip is compact again.
    m_strip->showmore();
    drag(96 + 150, 24 + 300);
    QCOMPARE(m_strip->pos(), QPoint(310, 120));

    m_strip->showmore();
    // The height is that of the grab point, so the strip goes back 10 pixels to the left and keeps
    // its top.
    drag(96 - 150, 24);
    QCOMPARE(m_strip->pos(), QPoint(300, 120));
}

void TestHeadingStrip::togglepauseBeepsAndMarksThePause()
{
    // A trim other than zero is stored first, or the zero written on pausing could not be told
    // from the start value.
    link().setFS98PlaneTrim(100);
    m_strip->flags().updatesuspended = false;
    m_strip->togglepause();
    QCOMPARE(m_beeps, 2);
    QCOMPARE(m_delays, 1); // between the two beeps
    QCOMPARE(m_strip->cmdmove()->text(), QStringLiteral("P"));
    QVERIFY(m_strip->menu().mpoppause->isChecked());
    QVERIFY(m_strip->flags().updatesuspended);
    QCOMPARE(link().FS98PlaneTrim(), qint16(0));

    link().setFS98PlaneTrim(150);
    m_strip->togglepause();
    // Pausing beeps twice and resuming once, so the running total is 3.
    QCOMPARE(m_beeps, 3);
    QCOMPARE(m_strip->cmdmove()->text(), QStringLiteral("X"));
    QVERIFY(!m_strip->menu().mpoppause->isChecked());
    QVERIFY(!m_strip->flags().updatesuspended);
    QCOMPARE(link().FS98PlaneTrim(), qint16(150)); // trim zeroed only when pausing
}

void TestHeadingStrip::pauseItemKeepsOneCheckMarkPerClick()
{
    QAction *pause = m_strip->menu().mpoppause;
    // Triggering a checkable action flips its mark, and the routine behind it sets the mark as
    // well. If both flipped it, one click would leave it as it was.
    pause->trigger();
    QVERIFY(pause->isChecked());
    QCOMPARE(m_strip->cmdmove()->text(), QStringLiteral("P"));
    pause->trigger();
    QVERIFY(!pause->isChecked());
    QCOMPARE(m_strip->cmdmove()->text(), QStringLiteral("X"));
    QCOMPARE(m_beeps, 3);
}

void TestHeadingStrip::toggleonscreenShowsAndHidesWithTheCheckMark()
{
    // Whether the strip is shown after loading depends on the desktop having a notification area.
    // It is therefore hidden first, and the counts are cleared after that step.
    QAction *onscreen = m_strip->menu().mpoponscreen;
    if (onscreen->isChecked())
        m_strip->toggleonscreen();
    QVERIFY(m_strip->isHidden());
    m_delays = 0;
    m_desktop->findCalls = 0;
    onscreen->trigger();
    QVERIFY(m_strip->isVisible());
    QVERIFY(onscreen->isChecked());
    QCOMPARE(m_desktop->findCalls, 1); // the simulator is looked for
    // Called directly this time, without the action flipping its own mark, so the routine has to
    // clear it.
    m_strip->toggleonscreen();
    QVERIFY(m_strip->isHidden());
    QVERIFY(!onscreen->isChecked());
    QCOMPARE(m_delays, 2);
}

void TestHeadingStrip::withoutATrayTheStripStaysTheWayBack()
{
    if (StripTray::available())
        QSKIP("this desktop has a notification area");
    ShellServices services;
    services.openUrl = [](const QUrl &) { return true; };
    services.wait = [](int) {};
    services.quit = [] {};
    ShellCommands::attach(*m_strip, services);
    QAction *onscreen = m_strip->menu().mpoponscreen;
    QVERIFY(m_strip->isVisible());
    QCOMPARE(m_strip->toolTip(), fomlonglatcall::waybacktip());

    // While the main screen is on screen the strip may go; hiding the main screen
    // then brings the strip back.
    m_strip->toggleonscreen();
    QVERIFY(m_strip->isHidden());
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdhide")), Qt::LeftButton);
    QVERIFY(screen().isHidden());
    QVERIFY(m_strip->isVisible());
    QVERIFY(onscreen->isChecked());

    // With nothing else left, the strip will not hide: a beep, and its tip says why.
    m_beeps = 0;
    onscreen->trigger();
    QVERIFY(m_strip->isVisible());
    // The trigger has already cleared the mark by itself. As the strip stays on screen, the mark
    // must be put back.
    QVERIFY(onscreen->isChecked());
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_strip->toolTip(), fomlonglatcall::waybacktip());

    // The help button hides the main screen too.
    m_strip->menu().mpopshowmain->trigger();
    QVERIFY(screen().isVisible());
    m_strip->toggleonscreen();
    QVERIFY(m_strip->isHidden());
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdhelp")), Qt::LeftButton);
    QVERIFY(screen().isHidden());
    QVERIFY(m_strip->isVisible());
}

void TestHeadingStrip::showcurrentSuspendsAndNotesTheScreen()
{
    // The shown screen's window, as the desktop knows it, becomes the one acted on.
    const platform::WindowHandle mainWindow =
        m_desktop->addWindow(QStringLiteral("Qt"), screen().windowTitle());
    // Screen, flag and pause all start as the opposite of what is expected, so each check below
    // sees a change made by the command.
    screen().hide();
    m_strip->flags().updatesuspended = false;
    link().setFS98Pause(false);
    m_strip->menu().mpopshowmain->trigger();
    QVERIFY(screen().isVisible());
    QVERIFY(m_strip->flags().updatesuspended);
    QVERIFY(link().FS98Pause());
    QCOMPARE(m_strip->flags().simwindow, mainWindow);
}

void TestHeadingStrip::nextpageAlternatesPages()
{
    // A child widget counts as visible only when its window is shown, so the strip must be on
    // screen before the pages are checked.
    m_strip->show();
    QVERIFY(m_strip->picdetail(0)->isVisible());
    QVERIFY(!m_strip->picdetail(1)->isVisible());
    QTest::mouseClick(m_strip->cmdnext(0), Qt::LeftButton);
    QVERIFY(!m_strip->picdetail(0)->isVisible());
    QVERIFY(m_strip->picdetail(1)->isVisible());
    m_strip->nextpage();
    QVERIFY(m_strip->picdetail(0)->isVisible());
    QCOMPARE(m_delays, 2);
}

// The desktop's notification area is not there under a headless test, so the
// tray's clicks are given to the handler as the icon's mouse messages.
void TestHeadingStrip::trayLeftClickWithNoScreenHiddenShowsMainScreen()
{
    // An empty name means that no screen was hidden to be brought back, and the click falls back
    // on the main screen.
    QVERIFY(m_strip->flags().currentscreen.isEmpty());
    screen().hide();
    m_strip->flags().updatesuspended = false;
    link().setFS98Pause(false);
    m_strip->Traydummy_MouseMove(traymessage::LeftButtonDown);
    QVERIFY(screen().isVisible());
    QVERIFY(m_strip->flags().updatesuspended);
    QVERIFY(link().FS98Pause());
    QVERIFY(m_popups.isEmpty());
    QCOMPARE(StripTray::messageFor(QSystemTrayIcon::Trigger), traymessage::LeftButtonDown);
}

void TestHeadingStrip::trayRightClickOpensThePopupAndOthersAreIgnored()
{
    screen().hide();
    m_strip->flags().updatesuspended = false;
    // None of these is a button going down on the icon, so the handler must let them pass: no
    // menu, no screen and no suspended updating.
    for (int message : {512, 514, 515, 517})
        m_strip->Traydummy_MouseMove(message);
    QVERIFY(m_popups.isEmpty());
    QVERIFY(screen().isHidden());
    QVERIFY(!m_strip->flags().updatesuspended);

    m_strip->Traydummy_MouseMove(traymessage::RightButtonDown);
    QCOMPARE(m_popups.size(), 1);
    QVERIFY(screen().isHidden());
    QCOMPARE(StripTray::messageFor(QSystemTrayIcon::Context), traymessage::RightButtonDown);
    // Activations that the strip does not act on are turned into 0.
    QCOMPARE(StripTray::messageFor(QSystemTrayIcon::DoubleClick), 0);
    QCOMPARE(StripTray::messageFor(QSystemTrayIcon::MiddleClick), 0);
}

void TestHeadingStrip::trayIconCarriesTheTip()
{
    QCOMPARE(m_strip->tray().tip(), QStringLiteral("Navoria - Right click for Pop-up menu."));
    QCOMPARE(m_strip->tray().shown(), StripTray::available());
    m_strip->removetrayicon();
    QVERIFY(!m_strip->tray().shown());
}

void TestHeadingStrip::updatepositionWithSimulatorClosedChangesNothing()
{
    const RoutePanel &from = screen().panel(Departure);
    const QString before = departurePosition(from);
    const QString header = from.header->text();
    // A latitude that would show up in the departure panel if the command read the link without a
    // simulator being open.
    link().setFS98PlaneLatitude(10.5);
    m_strip->flags().simavailable = true; // left over from an earlier look
    m_strip->menu().mpopupdateposition->trigger();
    QVERIFY(!m_strip->flags().simavailable);
    QCOMPARE(departurePosition(from), before);
    QCOMPARE(from.header->text(), header);
    // The header must differ from the en-route one to begin with, or finding it unchanged would
    // prove nothing.
    QVERIFY(header != EnRoute);
}

void TestHeadingStrip::updatepositionReadsTheAircraftWhenTheSimulatorIsOpen()
{
    openSimulator();
    link().setFS98PlaneLatitude(51.5);
    link().setFS98PlaneLongitude(-1.25);
    m_strip->updateposition();
    const RoutePanel &from = screen().panel(Departure);
    // 51.5 degrees is 51 degrees 30 minutes north. The minus sign of -1.25 turns into W, and the
    // quarter degree into 15 minutes.
    QCOMPARE(departurePosition(from), QStringLiteral("N 51 30 0 W 1 15 0"));
    QCOMPARE(from.header->text(), EnRoute);

    // A disabled item disables its command too.
    link().setFS98PlaneLatitude(40);
    m_strip->menu().mpopupdateposition->setEnabled(false);
    m_strip->updateposition();
    QCOMPARE(departurePosition(from), QStringLiteral("N 51 30 0 W 1 15 0"));
}

void TestHeadingStrip::towerItemsNeedTheSimulatorAndNoFlyPast()
{
    // The signal's first argument is the property's name, so the spy gives the writes to the link
    // in the order they were made.
    QSignalSpy written(&link(), &SimbridgeControl::propertyChanged);
    const QStringList destinationView{QStringLiteral("FS98CTLongitude"),
                                      QStringLiteral("FS98CTLatitude"),
                                      QStringLiteral("FS98CTAltitude")};
    // Returns the names written since the last call and forgets them, so each check sees the
    // writes of its own step.
    const auto names = [&written] {
        QStringList found;
        for (const QList<QVariant> &signal : std::as_const(written))
            found << signal.first().toString();
        written.clear();
        return found;
    };
    m_strip->towerhere();
    m_strip->towerdest();
    QVERIFY(names().isEmpty()); // no simulator

    openSimulator();
    picctview *tower = screen().findChild<picctview *>();
    QVERIFY(tower);
    // Starting a fly-past greys the tower item, and index 0 below ends it and frees the item. The
    // direct call in between shows that the routine honours the greyed item too.
    tower->cmdflyby_Click(1);
    QVERIFY(!m_strip->menu().mpopctowerd->isEnabled());
    m_strip->towerdest();
    QVERIFY(names().isEmpty());
    tower->cmdflyby_Click(0);
    m_strip->menu().mpopctowerd->trigger();
    QCOMPARE(names(), destinationView);
    m_strip->menu().mpopctowerc->trigger();
    // Filtered, so that other properties this command may write do not count. Latitude comes first
    // here and longitude first for the destination, and both orders are held fixed.
    QCOMPARE(names().filter(QStringLiteral("FS98CT")),
             (QStringList{QStringLiteral("FS98CTLatitude"), QStringLiteral("FS98CTLongitude"),
                          QStringLiteral("FS98CTAltitude")}));
}

void TestHeadingStrip::recalcheadingWithSimulatorClosedRecomputesFromTheDeparture()
{
    // Calculated once beforehand to learn the expected course. Both labels are then cleared, so
    // the course can only come back through a new calculation.
    screen().calculate();
    const QString course = screen().lblcourse()->text();
    QVERIFY(!course.isEmpty());
    const QString position = departurePosition(screen().panel(Departure));
    m_strip->lblcourse()->clear();
    screen().lblcourse()->clear();
    // Any value but zero would do: the command must start the count towards the next automatic
    // update again.
    m_strip->flags().updatetick = 7;
    m_strip->menu().mpoprecalc->trigger();
    QCOMPARE(screen().lblcourse()->text(), course);
    QCOMPARE(m_strip->lblcourse()->text(), course);
    QCOMPARE(departurePosition(screen().panel(Departure)), position);
    QCOMPARE(m_strip->flags().updatetick, 0);
}

void TestHeadingStrip::updateheadingSetsTheAutopilotUnlessItsItemIsGreyed()
{
    openSimulator();
    // A marker value that shows whether the autopilot was written to.
    link().setFS98APHeading(1);
    m_strip->menu().mpopupdate->setEnabled(false);
    m_strip->menu().mpopupdate->trigger();
    // A disabled action drops the trigger by itself, so this direct call is what tests the
    // routine's own check of the item.
    m_strip->updateheading(); // as a hot key would
    QCOMPARE(link().FS98APHeading(), 1.0F);

    m_strip->menu().mpopupdate->setEnabled(true);
    m_strip->flags().updatetick = 7;
    screen().lblcourse()->clear();
    m_strip->menu().mpopupdate->trigger();
    const QString course = screen().lblcourse()->text();
    QVERIFY(!course.isEmpty());
    // The course text begins with the number of degrees, followed by a space. The heading in the
    // link may have a fraction, so it is rounded before the two are compared.
    QCOMPARE(qRound(link().FS98APHeading()), course.section(QLatin1Char(' '), 0, 0).toInt());
    QVERIFY(link().FS98APHeadingHold());
    QCOMPARE(screen().panel(Departure).header->text(), EnRoute);
    QCOMPARE(m_strip->flags().updatetick, 0);
}

void TestHeadingStrip::runwayChoiceFollowsTheMainScreen()
{
    const RoutePanel &to = screen().panel(Destination);
    const QString heathrow = QStringLiteral("[London] Heathrow");
    // Choosing on the main screen must fill the strip's own runway list, area and name.
    screen().selectEntry(to.cbolocations, to.cbolocations->findText(heathrow));
    QComboBox *runways = m_strip->cborunways();
    QCOMPARE(runways->count(), 2);
    QCOMPARE(runways->itemText(1), QStringLiteral("27R"));
    QCOMPARE(m_strip->lblarea()->text(), QStringLiteral("England"));
    QCOMPARE(m_strip->lblname()->text(), heathrow);

    runways->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so it is sent by hand.
    Q_EMIT runways->activated(1);
    QCOMPARE(to.cborunways->currentIndex(), 1);
    QCOMPARE(m_strip->lblrunwayheading()->text(), to.lblrunwayhead->text());
    QCOMPARE(m_strip->lblrunwayils()->text(), QStringLiteral("109.50"));
    // The choice travels to the main screen and its details come back to the strip, and the
    // strip's own selection must survive that round trip.
    QCOMPARE(runways->currentIndex(), 1);
}

QTEST_MAIN(TestHeadingStrip)
#include "test_fomlonglatcall.moc"
