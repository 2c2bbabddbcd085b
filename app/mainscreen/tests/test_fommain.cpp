// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen against a small store: start-up selection, the panels, the
// course, pages, tips and rescaling.

#include "automation/CourseFollowing.h"
#include "automation/Takeoff.h"
#include "FakeComms.h"
#include "FixtureStore.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "store/LocationStore.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Drives the real main screen from Qt Test, with a small store written to a temporary folder and
// an in-memory simulator behind it. Before each test, init builds the folder, the message
// answerer, the fake simulator and then a ProgramHub, whose load opens the screen; cleanup takes
// the hub down again. Tests pick list entries through choose or click buttons, then compare the
// texts of the two route panels, the screen and the strip, since a destination choice and a
// calculation must reach the strip as well. Message boxes do not wait for a user: they land in
// m_messages and get m_answer as the reply.
const QString England = QStringLiteral("England");
const QString Australia = QStringLiteral("Australia - New South Wales");
const QString Heathrow = QStringLiteral("[London] Heathrow");
const QString Kidlington = QStringLiteral("[Oxford] Kidlington");

// Joins the eight position labels in reading order, so one comparison covers the whole position.
// "S 33 56 50" is letter, degrees, minutes and hundredths of a minute, which is why a last field
// of 61 is valid.
QString position(const RoutePanel &p)
{
    return QStringList{p.lblnorthsouth->text(),  p.lblnorthsouthd->text(), p.lblnorthsouthm->text(),
                       p.lblnorthsouths->text(), p.lblwesteast->text(),    p.lblwesteastd->text(),
                       p.lblwesteastm->text(),   p.lblwesteasts->text()}
        .join(QLatin1Char(' '));
}

// Qt paints later children above earlier ones, and raising a widget moves it to the end of its
// parent's list, so the higher index is the widget on top. Compare widgets of one parent only; the
// number itself means little, because the list also counts children that are not widgets. The
// widget must have a parent.
int stackIndex(QWidget *w)
{
    return static_cast<int>(w->parentWidget()->children().indexOf(w));
}

} // namespace

// Qt Test runs the private slots as tests on a single object, with init before and cleanup after
// each of them, so members not reset there carry over to the next test.
class TestMainScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsAtFirstAndLastAreas();
    void fillsAirportDetailsAndEmptyFields();
    void calculatesToScreenAndStrip();
    void showsSpotOnForTheSamePlace();
    void manualEntryStartsBarsAtFieldsAndClearsCourseOnLetterChange();
    void runwayPositionFollowsChosenRunway();
    void runwayLimitAppliesAtNextFill();
    void removesAreaWithoutFlyablePlacesUnlessNearestPending();
    void makesDestinationInsideAndOutsideCriteria();
    void departureChoiceEmptiesStripRunways();
    void switchesPagesAndTips();
    void secondPageHoldsCourseFollowing();
    void scalesFromDesignLayout();
    void takesDepartureFromSimulator();
    void damagedModelIsReportedOnce();
    void damagedRowsAreReportedOnce();

private:
    // Looked up on each call rather than kept, so the tests that rebuild the hub reach the new
    // screen. It needs a hub that has been loaded.
    fommain &screen() { return *m_strip->mainScreen(); }
    const RoutePanel &from() { return screen().panel(Departure); }
    const RoutePanel &to() { return screen().panel(Destination); }
    void choose(QComboBox *list, const QString &text);

    // Declared before the hub so that it is destroyed after it. The folder deletes itself with its
    // object, and by then the hub should no longer be using the files in it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ProgramHub> m_strip;
    // Messages in the order they were shown; tests that rebuild the hub clear the list first, so
    // that they count just their own.
    QList<ShownMessage> m_messages;
    // The reply to every message box. init does not touch it, so a test that depends on the reply
    // sets it first.
    int m_answer = boxanswer::No;
};

void TestMainScreen::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(!writeFixtureStore(m_folder->path()).isEmpty());
    m_messages.clear();
    // Has to be in place before load, since loading can already show messages about damaged files.
    // The function holds a pointer to this object, and cleanup takes it out again.
    setMessageAnswerer([this](const ShownMessage &message) {
        m_messages.append(message);
        return m_answer;
    });
    // An in-memory simulator in the comms library's place.
    // An aircraft away from the equator, since a latitude of 0 reads as no answer.
    auto clock = std::make_shared<FakeClock>();
    // The fake simulator and the binding below share one clock, so both see the same time.
    auto comms = std::make_shared<FakeComms>(clock);
    const qint32 aircraftLatitudeWord = 0x560;
    comms->setFixedPoint(aircraftLatitudeWord, 1, 0);
    // Installed before the hub is built, so that whatever the hub starts up finds the fake
    // simulator. Hubs that a test builds later use the same binding.
    moddllcomms::installBinding(comms, clock);
    m_strip = std::make_unique<ProgramHub>();
    QString error;
    QVERIFY2(m_strip->load(m_folder->path(), &error), qPrintable(error));
}

void TestMainScreen::cleanup()
{
    // The hub goes first: a message shown while it closes still meets the answerer and does not
    // open a real box that would hold up the run.
    m_strip.reset();
    setMessageAnswerer({});
}

// Picks an entry by its exact text, so tests do not depend on list positions, and hands it to the
// screen's own selectEntry. A missing text fails the test, but the check returns from this helper
// alone, so the calling test runs on to its next line.
void TestMainScreen::choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    screen().selectEntry(list, index);
}

// Nothing is chosen here: the values are what load leaves behind. Departure takes the first area
// of the list and destination the last, so the two panels start apart.
void TestMainScreen::startsAtFirstAndLastAreas()
{
    QCOMPARE(from().cboareas->currentText(), Australia);
    QCOMPARE(from().cbolocations->currentText(), QStringLiteral("[Sydney] Kingsford Smith"));
    QCOMPARE(position(from()), QStringLiteral("S 33 56 50 E 151 10 61"));
    QCOMPARE(from().cborunways->currentText(), QStringLiteral("16R"));
    // The destination list holds every active place of the area, the first a non-airport.
    QCOMPARE(to().cboareas->currentText(), England);
    QCOMPARE(to().cbolocations->currentText(), QStringLiteral("[Daventry] VOR"));
    QCOMPARE(to().lblposition->text(), QStringLiteral("Non-airport's latitude/longitude"));
    QVERIFY(to().frmairport->isHidden());
    // A place that is not an airport has no runway to show a position for, so the runway position
    // switch is hidden along with the airport frame.
    QVERIFY(to().ribposition->isHidden());
    QCOMPARE(to().cborunways->count(), 0);
    QCOMPARE(screen().cache().activecount(), 4);
    QVERIFY(screen().isVisible());
}

void TestMainScreen::fillsAirportDetailsAndEmptyFields()
{
    // The place with gaps comes first and the full one second, so the second half also shows that
    // fields left blank are filled again.
    choose(to().cbolocations, Kidlington);
    QVERIFY(!to().frmairport->isHidden());
    QCOMPARE(to().lblposition->text(), QStringLiteral("Airport's latitude/longitude"));
    // Missing text shows as an empty label, while the fuel flag has a word for both cases, "Nop"
    // and "Yep".
    QCOMPARE(to().lblcontrol->text(), QString());
    QCOMPARE(to().lblfuel->text(), QStringLiteral("Nop"));
    QCOMPARE(to().lblrunwaytype->text(), QStringLiteral("Grass"));
    QCOMPARE(to().lblrunwayils->text(), QString());
    QCOMPARE(to().lblrunwayelev->text(), QStringLiteral("270"));
    // The strip repeats the destination, with the elevation written out as a sentence and its own
    // runway list.
    QCOMPARE(m_strip->lblname()->text(), Kidlington);
    QCOMPARE(m_strip->lblheight()->text(), QStringLiteral("270 Feet above sea level"));
    QCOMPARE(m_strip->cborunways()->currentText(), QStringLiteral("01"));

    choose(to().cbolocations, Heathrow);
    QCOMPARE(to().lblcontrol->text(), QStringLiteral("118.500"));
    QCOMPARE(to().lblfuel->text(), QStringLiteral("Yep"));
    QCOMPARE(to().lblairportvor->text(), QStringLiteral("113.60"));
    QCOMPARE(to().cborunways->currentText(), QStringLiteral("09L"));
    QCOMPARE(to().lblrunwayhead->text(), QStringLiteral("90"));
    // The screen keeps the chosen place's locid per panel; Heathrow is locid 1 in the small store.
    QCOMPARE(screen().routelocid[Destination], 1);
}

void TestMainScreen::calculatesToScreenAndStrip()
{
    // The area comes before the place, because the place list holds the places of the chosen area
    // and choose fails on a text that is not in it.
    choose(from().cboareas, England);
    choose(from().cbolocations, Heathrow);
    choose(to().cbolocations, Kidlington);
    // The button is found by its object name, so renaming it in the screen gives a null pointer
    // here.
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdcalc")), Qt::LeftButton);
    // No model file in the folder: the true course, north-west and about 38 miles.
    QCOMPARE(screen().lblcourse()->text(), QStringLiteral("304 Deg"));
    QCOMPARE(screen().lbldist()->text(), QStringLiteral("38.51 NM"));
    // Compared with the screen's own labels and not with repeated texts: the rule is that both
    // show the same result.
    QCOMPARE(m_strip->lblcourse()->text(), screen().lblcourse()->text());
    QCOMPARE(m_strip->lbldist()->text(), screen().lbldist()->text());
}

void TestMainScreen::showsSpotOnForTheSamePlace()
{
    choose(from().cboareas, England);
    choose(from().cbolocations, Heathrow);
    choose(to().cbolocations, Heathrow);
    // A marker text: if calculate wrote to the strip for two equal positions, it would be gone.
    // The check below expects it to survive, while the screen itself changes.
    m_strip->lblcourse()->setText(QStringLiteral("before"));
    screen().calculate();
    QCOMPARE(screen().lblcourse()->text(), QStringLiteral("00"));
    QCOMPARE(screen().lbldist()->text(), QStringLiteral("Spot on"));
    QCOMPARE(m_strip->lblcourse()->text(), QStringLiteral("before"));

    // Another marker. The two places are still the same, so a calculation that ran would write
    // "00"; with nearestpending set, calculate has to leave the label alone.
    screen().lblcourse()->setText(QStringLiteral("1 Deg"));
    screen().nearestpending = true;
    screen().calculate();
    QCOMPARE(screen().lblcourse()->text(), QStringLiteral("1 Deg"));
}

void TestMainScreen::manualEntryStartsBarsAtFieldsAndClearsCourseOnLetterChange()
{
    from().optmanlocation->setChecked(true);
    QVERIFY(from().piclocation->isHidden());
    QVERIFY(from().piclonglat->isEnabled());
    QCOMPARE(from().lblposition->text(), QStringLiteral("Manual latitude/longitude"));
    QCOMPARE(from().header->text(), QStringLiteral("DEPARTURE - (EN ROUTE)"));
    // The bars take over the position that was showing, Sydney's 33, 151 and 61, so the first move
    // of a bar does not make the position jump.
    QCOMPARE(from().scrnorthsouthh->value(), 33);
    QCOMPARE(from().scrwesteasth->value(), 151);
    QCOMPARE(from().scrwesteasts->value(), 61);

    from().scrnorthsouthh->setValue(90);
    QCOMPARE(from().lblnorthsouthd->text(), QStringLiteral("90"));

    // Puts a course on the screen first; without it, the empty label expected after the letter
    // change would prove nothing.
    screen().calculate();
    QVERIFY(!screen().lblcourse()->text().isEmpty());
    QTest::mouseClick(from().cmdnorthsouth, Qt::LeftButton);
    QCOMPARE(from().lblnorthsouth->text(), QStringLiteral("N"));
    QCOMPARE(screen().lblcourse()->text(), QString());
    QCOMPARE(screen().lbldist()->text(), QString());

    // With a destination typed by hand there is no stored place to describe, so the find button is
    // disabled and the strip says why it has no area.
    to().optmanlocation->setChecked(true);
    QVERIFY(!screen().cmdfind()->isEnabled());
    QCOMPARE(m_strip->lblarea()->text(), QStringLiteral("Destination is currently in manual mode"));

    // Going back to stored places reads the chosen place again: the 90 degrees and the N entered
    // above are dropped for Sydney's own position.
    from().optdatalocation->setChecked(true);
    QCOMPARE(position(from()), QStringLiteral("S 33 56 50 E 151 10 61"));
    QCOMPARE(from().header->text(), QStringLiteral("DEPARTURE"));
}

void TestMainScreen::runwayPositionFollowsChosenRunway()
{
    choose(to().cbolocations, Heathrow);
    // Kept to show at the end that switching the runway position off brings back exactly the
    // airport's position.
    const QString airport = position(to());
    to().ribposition->setChecked(true);
    QCOMPARE(to().lblposition->text(), QStringLiteral("latitude/longitude of Runway 09L"));
    const QString runway09 = position(to());
    QVERIFY(runway09 != airport);
    // While the switch is on, choosing another runway has to move the position and the caption
    // without a further click.
    choose(to().cborunways, QStringLiteral("27R"));
    QCOMPARE(to().lblposition->text(), QStringLiteral("latitude/longitude of Runway 27R"));
    QVERIFY(position(to()) != runway09);
    to().ribposition->setChecked(false);
    QCOMPARE(position(to()), airport);
    QCOMPARE(to().lblposition->text(), QStringLiteral("Airport's latitude/longitude"));
}

void TestMainScreen::runwayLimitAppliesAtNextFill()
{
    choose(to().cbolocations, Heathrow);
    // A criterion is a piece of SQL that starts with AND, plus the values for its question marks
    // in order.
    screen().runwaycriteria = {QStringLiteral("AND runway = ?"), {QStringLiteral("27R")}};
    screen().ribrunwaylimit()->setChecked(true);
    QVERIFY(screen().runwaylimit);
    // Still both runways: turning the limit on does not refill a list that is already showing.
    QCOMPARE(to().cborunways->count(), 2);
    // Leaving Heathrow and coming back forces a fresh fill, and that is where the limit drops 09L
    // and leaves 27R, on the strip too.
    choose(to().cbolocations, Kidlington);
    choose(to().cbolocations, Heathrow);
    QCOMPARE(to().cborunways->count(), 1);
    QCOMPARE(to().cborunways->currentText(), QStringLiteral("27R"));
    QCOMPARE(m_strip->cborunways()->count(), 1);
}

void TestMainScreen::removesAreaWithoutFlyablePlacesUnlessNearestPending()
{
    // No English place in the small store lies above 5000, so the area's place list comes out
    // empty.
    screen().destcriteria = {QStringLiteral("AND Locations.elevation > ?"), {5000}};
    // While nearestpending is set, an area without matching places stays in the list; the same
    // choice without it removes the area.
    screen().nearestpending = true;
    choose(to().cboareas, England);
    QCOMPARE(to().cbolocations->count(), 0);
    QVERIFY(to().cboareas->findText(England) >= 0);

    screen().nearestpending = false;
    choose(to().cboareas, England);
    QCOMPARE(to().cboareas->findText(England), -1);
    // The removal concerns the destination list alone, because destcriteria does not limit
    // departures.
    QVERIFY(from().cboareas->findText(England) >= 0);
}

void TestMainScreen::makesDestinationInsideAndOutsideCriteria()
{
    // An empty area raises no question, whatever place is named with it.
    screen().makedest(QString(), Heathrow, QStringLiteral("?"));
    QVERIFY(m_messages.isEmpty());

    screen().makedest(England, Heathrow, QStringLiteral("?"));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(to().cbolocations->currentText(), Heathrow);

    // Kidlington has no fuel in the small store, so this criterion puts it outside while Heathrow
    // stays inside.
    screen().destcriteria = {QStringLiteral("AND Locations.hasfuel = ?"), {true}};
    m_answer = boxanswer::No;
    screen().makedest(England, Kidlington, QStringLiteral("Make it the destination anyway?"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("'Navoria' - Outside current criteria"));
    QCOMPARE(m_messages[0].style, 35);
    // Answering No leaves the earlier destination standing.
    QCOMPARE(to().cbolocations->currentText(), Heathrow);

    m_answer = boxanswer::Yes;
    screen().makedest(England, Kidlington, QStringLiteral("Make it the destination anyway?"));
    QCOMPARE(to().cbolocations->currentText(), Kidlington);
    // The panel must show Kidlington's details as well, not just its name in the list.
    QCOMPARE(to().lblrunwaytype->text(), QStringLiteral("Grass"));
    QVERIFY(!screen().nearestpending);
}

void TestMainScreen::departureChoiceEmptiesStripRunways()
{
    choose(to().cbolocations, Heathrow);
    // Makes sure the strip has runways to lose, so the zero at the end comes from the departure
    // choice.
    QCOMPARE(m_strip->cborunways()->count(), 2);
    choose(from().cboareas, England);
    choose(from().cbolocations, Kidlington);
    QCOMPARE(m_strip->cborunways()->count(), 0);
}

void TestMainScreen::switchesPagesAndTips()
{
    QTest::mouseClick(screen().cmdpage(2), Qt::LeftButton);
    QCOMPARE(screen().windowTitle(), QStringLiteral("'Navoria' - (Main Screen-Interactive)"));
    // The button of the page in front is written in blue and the other in black; the page itself
    // comes forward by stacking order, which is what the index check reads.
    QCOMPARE(screen().cmdpage(2)->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    QCOMPARE(screen().cmdpage(1)->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QVERIFY(stackIndex(screen().picpage(2)) > stackIndex(screen().picpage(1)));
    QTest::mouseClick(screen().cmdpage(1), Qt::LeftButton);
    QCOMPARE(screen().windowTitle(), QStringLiteral("'Navoria' - (Main Screen-Flight Clearance)"));

    // Kept because turning tips off empties the widgets' own texts, and turning them on has to
    // bring back this very text.
    const QString courseTip = screen().lblcourse()->toolTip();
    QVERIFY(!courseTip.isEmpty());
    // The two tip buttons trade places in the stack: the second is on top while tips are on and
    // turns them off, and the first then comes up to turn them on again.
    QVERIFY(stackIndex(screen().cmdtips(1)) > stackIndex(screen().cmdtips(0)));
    QTest::mouseClick(screen().cmdtips(1), Qt::LeftButton);
    QVERIFY(stackIndex(screen().cmdtips(0)) > stackIndex(screen().cmdtips(1)));
    QCOMPARE(screen().lblcourse()->toolTip(), QString());
    QCOMPARE(to().cboareas->toolTip(), QString());

    // Hiding to the tray and coming back keeps the choice and the tips themselves.
    screen().hide();
    screen().show();
    QCOMPARE(screen().lblcourse()->toolTip(), QString());
    QTest::mouseClick(screen().cmdtips(0), Qt::LeftButton);
    QVERIFY(stackIndex(screen().cmdtips(1)) > stackIndex(screen().cmdtips(0)));
    QCOMPARE(screen().lblcourse()->toolTip(), courseTip);
    QCOMPARE(to().cboareas->toolTip(), QStringLiteral("List of destination areas"));
}

void TestMainScreen::secondPageHoldsCourseFollowing()
{
    CourseFollowing &cf = screen().coursefollowing();
    // Checks the parent chain: course following builds its own widgets, and they must sit inside
    // the second page to show and hide with it.
    QVERIFY(screen().picpage(2)->isAncestorOf(cf.frmheadingopt()));
    QVERIFY(screen().picpage(2)->isAncestorOf(cf.lblcurrentaircraft()));
    QVERIFY(cf.option(HeadingMode::Manual)->isChecked());
    QVERIFY(cf.timaircraft()->isActive());
    QVERIFY(m_strip->flags().updatesuspended); // the screen is showing

    // The aircraft rules reach the side column's tower button and the strip's menu.
    // The tower button starts enabled; taken away here, the rules give it back.
    auto *tower = screen().findChild<QPushButton *>(QStringLiteral("cmdsettower(2)"));
    QVERIFY(tower->isEnabled());
    tower->setEnabled(false);
    // The aircraft's name goes into the label before aircraftrules runs, so the rules are applied
    // with this aircraft showing.
    cf.lblcurrentaircraft()->setText(QStringLiteral("Bell 206B JetRanger"));
    cf.aircraftrules();
    QVERIFY(tower->isEnabled());
    QVERIFY(m_strip->menu().mpopwhere->menuAction()->isEnabled());
    QVERIFY(!m_strip->menu().mpopupdate->isEnabled());

    // FlyMe and LandMe leave the automatic takeoff running; the other modes stop it.
    auto *takeoff = screen().findChild<Takeoff *>();
    // Found through the object tree, so the takeoff must stay a child of the screen at some depth.
    QVERIFY(takeoff);
    // Started by hand, so that each mode change has a running timer to leave alone or to stop.
    takeoff->timtakeoff()->start();
    cf.setheadingmode(HeadingMode::FlyMe);
    QVERIFY(takeoff->timtakeoff()->isActive());
    cf.setheadingmode(HeadingMode::AutoUpdate);
    QVERIFY(!takeoff->timtakeoff()->isActive());
}

void TestMainScreen::scalesFromDesignLayout()
{
    QWidget *control = to().cborunways;
    QWidget *panel = to().frmairport;
    // The geometry at the design size is the reference for every later comparison.
    const QRect design = control->geometry();
    const QRect panelDesign = panel->geometry();
    const qreal designFont = control->font().pointSizeF();
    const QSize size = screen().size();

    // Only the width is halved: x and width must follow it and height must not, while the font
    // already takes the factor 0.5.
    screen().resize(size.width() / 2, size.height());
    QCOMPARE(screen().designlayout().fontFactor(), 0.5);
    // One pixel of slack, because half of an odd number has to be rounded: half of 35 is 17 in
    // this integer division but may be laid out as 18.
    QVERIFY(qAbs(control->x() - design.x() / 2) <= 1);
    QVERIFY(qAbs(control->width() - design.width() / 2) <= 1);
    QCOMPARE(control->height(), design.height());
    QVERIFY(qAbs(panel->x() - panelDesign.x() / 2) <= 1);
    QCOMPARE(control->font().pointSizeF(), designFont / 2);

    screen().resize(size * 2);
    QCOMPARE(control->font().pointSizeF(), designFont * 2);
    QCOMPARE(control->geometry(), QRect(design.topLeft() * 2, design.size() * 2));

    // Must be exact, without slack. Scaling from the previous size would carry rounding along,
    // such as 35 to 18 and back to 36; scaling from the design layout gives 35 again.
    screen().resize(size);
    QCOMPARE(control->geometry(), design);
    QCOMPARE(control->font().pointSizeF(), designFont);
}

void TestMainScreen::takesDepartureFromSimulator()
{
    SimbridgeControl *link = screen().simbridge();
    QVERIFY(link->FS98Talking());
    link->setFS98PlaneLatitude(-33.941);
    link->setFS98PlaneLongitude(151.177);
    link->setFS98PlaneAltitude(20);
    from().optmanlocation->setChecked(true);
    // Blanks the departure to the zero position, so that a reading from the simulator cannot be
    // confused with what stood there before.
    screen().clsfromdetails();

    // Nothing is read while the simulator is not known to be there.
    screen().getcurlocation();
    QCOMPARE(position(from()), QStringLiteral("N 000 00 00 W 000 00 00"));

    QTest::mouseClick(screen().cmdgetposition(), Qt::LeftButton);
    // 0.941 of a degree is 56.46 minutes, shown as 56 and 46, and the minus sign becomes S. 0.177
    // of a degree is 10.62 minutes, where the expected field is 61, so changing how the last field
    // is rounded would show up here.
    QCOMPARE(position(from()), QStringLiteral("S 33 56 46 E 151 10 61"));
    QCOMPARE(from().lblrunwayelev->text(), QStringLiteral("20"));
    // The manual-entry bars move with the fields ...
    const QList<int> bars{from().scrnorthsouthh->value(), from().scrnorthsouthm->value(),
                          from().scrnorthsouths->value(), from().scrwesteasth->value(),
                          from().scrwesteastm->value(),   from().scrwesteasts->value()};
    QCOMPARE(bars, (QList<int>{33, 56, 46, 151, 10, 61}));
    // ... so the next step of a bar goes on from the new position.
    from().scrnorthsouthm->setValue(from().scrnorthsouthm->value() + 1);
    // Just the minutes move, from 56 to 57; a bar left at its old value would have sent the
    // position back instead.
    QCOMPARE(position(from()), QStringLiteral("S 33 57 46 E 151 10 61"));
}

// A damaged model.dat leaves true headings, which the user is told of once,
// with the file and what is wrong with it.
void TestMainScreen::damagedModelIsReportedOnce()
{
    // init has already loaded this folder without a model, so the hub is built anew once the
    // damaged file is there.
    m_strip.reset();
    QFile model(m_folder->filePath(QStringLiteral("model.dat")));
    QVERIFY(model.open(QIODevice::WriteOnly));
    model.write("2025.0, WMM-2025\n1 0 -29351.8 0.0 12.0 0.0\n1 1 -1410.8 x\n");
    model.close();
    m_messages.clear();
    m_strip = std::make_unique<ProgramHub>();
    QString error;
    // A damaged model does not stop the load: it succeeds and the message is all the user notices
    // at first.
    QVERIFY2(m_strip->load(m_folder->path(), &error), qPrintable(error));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("'Navoria' - Error Occurred"));
    QVERIFY2(
        m_messages[0].text.contains(QDir(m_folder->path()).filePath(QStringLiteral("model.dat")) +
                                    QStringLiteral(": line 3: ")),
        qPrintable(m_messages[0].text));
    QVERIFY(m_messages[0].text.contains(QStringLiteral("true headings")));
}

// Rows with values outside their range are counted as the cache loads them and
// named once, before the main screen shows; the lists go on without them.
void TestMainScreen::damagedRowsAreReportedOnce()
{
    // The hub lets go of the store before another connection rewrites rows in it.
    m_strip.reset();
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("Locations.mdb"));
    {
        // Opened in a block of its own, so the store and its query are gone before the new hub
        // opens the same file.
        LocationStore store;
        QVERIFY(store.open(path, nullptr));
        QSqlQuery damage(store.database());
        // Three kinds of damage: minutes one past the last valid value of 59, text where a number
        // belongs, and a heading beyond the full circle. The first two hit places and the third
        // hits a runway.
        QVERIFY(
            damage.exec(QStringLiteral("UPDATE Locations SET latminutes = 60 WHERE locid = 2")));
        QVERIFY(
            damage.exec(QStringLiteral("UPDATE Locations SET latdegrees = 'x' WHERE locid = 4")));
        QVERIFY(
            damage.exec(QStringLiteral("UPDATE Runways SET runwayheading = 999 WHERE LocID = 7")));
    }
    m_messages.clear();
    m_strip = std::make_unique<ProgramHub>();
    QString error;
    QVERIFY2(m_strip->load(m_folder->path(), &error), qPrintable(error));
    // One message covers all three rows, rather than one for each.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("'Navoria' - Damaged locations"));
    QVERIFY2(m_messages[0].text.contains(QDir::toNativeSeparators(path) +
                                         QStringLiteral(" holds 2 locations and 1 runway ")),
             qPrintable(m_messages[0].text));
    // A damaged place is not in the cache at all, so asking for its row gives nothing.
    QVERIFY(!screen().cache().locrow(2));
    // Two places are dropped but the count falls by one, from the 4 checked at start-up, so just
    // one of them counted as active.
    QCOMPARE(screen().cache().activecount(), 3);
}

// Supplies the main function that runs the slots. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMainScreen)
#include "test_fommain.moc"
