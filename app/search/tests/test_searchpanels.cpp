// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's search panels and the where-am-I dialog against a store of
// places laid out here, with the simulator's window on an in-memory desktop and
// the link down, so the aircraft's position is a stored value.

#include "automation/SimulatorWindow.h"
#include "FakeDesktop.h"
#include "glidepane/Glidepane.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "nav/NumberFormat.h"
#include "PlacesStore.h"
#include "search/CriteriaPanel.h"
#include "search/fomwhere.h"
#include "search/NameSearchPanel.h"
#include "search/NearestPanel.h"
#include "search/SearchControls.h"
#include "search/SearchPanels.h"
#include "shell/ProgramHub.h"
#include "SimbridgeControl.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Works the search panels and the where-am-I dialog mostly through mouse and key events, as a user
// would. Before each test init writes the places, loads a new ProgramHub from them and sets the
// departure; the tests then press buttons and look at the panels, the destination lists and the
// recorded messages. Message boxes never wait for anyone: an installed function notes each one in
// m_messages and answers with m_answer, so a test sets m_answer before the step that asks.
const QString LongArea = QStringLiteral("South Downs and The Weald"); // 25 characters
const QString England = QStringLiteral("England");
const QString Strip = QStringLiteral("[Shoreham] Heathfield Strip");
const QString Heathrow = QStringLiteral("[London] Heathrow");
const QString Heath = QStringLiteral("[Reading] Heath");
const QString Cardiff = QStringLiteral("[Cardiff] Heathland Airfield");
// Holds both "Heath" in its sub area and " in " in its name, so it can catch a name search that
// looks in the brackets and a dialog that splits its own text at " in ".
const QString Beacon = QStringLiteral("[Heath] Beacon in Heathfield");
const double Lat0 = 50.0;

// A negative distance lies south of Lat0: -1 gives the beacon's place, 1 NM south of the strip.
double northOf(double nm)
{
    return Lat0 + latitudeForNm(nm);
}

// The expected results rest on this table. Fuel airports are 1, 2 and 8; only 2 has a tower and an
// ILS; 3 and 6 share one name in two areas; 4, 5 and 7 are no airports. Distances from the
// departure grow with the id among the first five places.
std::vector<TestPlace> places()
{
    const QString scotland = QStringLiteral("Scotland");
    const QString tower = QStringLiteral("118.500");
    const QString ils = QStringLiteral("110.30");
    return {
        // id, area, name, lat, lon, airport, fuel, tower, ils, type, runway
        {1, LongArea, Strip, Lat0, 0, true, true},
        {2, England, Heathrow, northOf(10), 0, true, true, tower, ils},
        {3, England, Heath, northOf(20), 0, true, false},
        {4,
         England,
         QStringLiteral("[X] Runway 7"),
         northOf(30),
         0,
         false,
         false,
         {},
         {},
         QStringLiteral("--")},
        {5,
         England,
         QStringLiteral("[X] Runway 12"),
         northOf(40),
         0,
         false,
         false,
         {},
         {},
         QStringLiteral("--")},
        {6, scotland, Heath, 56.0, -3.0, true, false},
        {7, England, Beacon, northOf(-1), 0, false, false, {}, {}, QStringLiteral("--")},
        {8, QStringLiteral("Wales"), Cardiff, 51.5, -3.2, true, true},
    };
}

} // namespace

class TestSearchPanels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void panelShowsAndHidesItsGroups();
    void nearestListsThreeMatchesAndBlankRows();
    void choosingARowMakesTheDestination();
    void rowsAreChosenFromTheKeyboard();
    void closingTheListAsksAboutThePriorDestination_data();
    void closingTheListAsksAboutThePriorDestination();
    void rightClickOnFindRepeatsTheSearch();
    void ticksInAHiddenGroupAreIgnored();
    void reportsWhenNothingMeetsTheCriteria();
    void nameSearch_data();
    void nameSearch();
    void nameSearchRunsOnEnterInEitherBox_data();
    void nameSearchRunsOnEnterInEitherBox();
    void nameInTwoAreasUsesTheFirst();
    void foundPlaceBecomesDepartureOrDestination();
    void kindSwitchAndHeldHelp();
    void whereAmIReportsTheNearestPlaceOfTheKind();
    void whereAmIDestinationButtonAndResume();
    void whereAmIWithNoPlaceOfTheKind();

private:
    // These accessors go through m_strip on each call, so they follow when a test replaces the
    // hub. References kept from before the replacement would dangle.
    fommain &screen() { return *m_strip->mainScreen(); }
    CriteriaPanel &criteria() { return m_strip->search().criteria(); }
    NearestPanel &nearest() { return m_strip->search().nearest(); }
    NameSearchPanel &names() { return m_strip->search().names(); }
    const RoutePanel &to() { return screen().panel(Destination); }
    void choose(QComboBox *list, const QString &text);
    void fuelNearestSearch();
    void searchNames(const QString &sub, const QString &name);
    void placeAircraft(double latitude, double longitude);
    bool activateScreen();

    // Declared ahead of m_strip, so that the hub is destroyed before the folder its store lies in.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ProgramHub> m_strip;
    // Not owned: the hub owns the desktop, so this pointer is valid only as long as the current
    // m_strip lives.
    platform::FakeDesktop *m_desktop = nullptr;
    QList<ShownMessage> m_messages;
    int m_answer = boxanswer::Ok;
};

// Qt Test calls this before every test and every data row, so no test sees panel settings,
// messages or lists left by another.
void TestSearchPanels::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(!writePlacesStore(m_folder->path(), places()).isEmpty());
    m_messages.clear();
    // Put back to Ok each time, because some tests change the answer and the test object lives
    // through all of them.
    m_answer = boxanswer::Ok;
    // The function holds on to this object, so cleanup takes it away again after each test.
    setMessageAnswerer([this](const ShownMessage &message) {
        m_messages.append(message);
        return m_answer;
    });
    auto desktop = std::make_unique<platform::FakeDesktop>();
    // The plain pointer has to be taken before the desktop is moved into the hub, as the
    // unique_ptr is empty afterwards.
    m_desktop = desktop.get();
    m_strip = std::make_unique<ProgramHub>(std::move(desktop));
    m_strip->setHooks({[] { return 0.0F; }, [] {}, [] {}});
    QString error;
    QVERIFY2(m_strip->load(m_folder->path(), &error), qPrintable(error));
    // With no link talking, the position set by placeAircraft stays the aircraft's position.
    QVERIFY(!screen().simbridge()->FS98Talking());
    // The departure is the strip at 50 N 0 E.
    choose(screen().panel(Departure).cboareas, LongArea);
    choose(screen().panel(Departure).cbolocations, Strip);
}

// The hub goes first, while messages can still be answered, so a box shown during its destruction
// would not wait for a user.
void TestSearchPanels::cleanup()
{
    m_strip.reset();
    setMessageAnswerer({});
}

// Expects the exact text, including case. On a missing entry QVERIFY2 leaves only this helper: the
// test is marked as failed but its next lines still run, so the first reported failure is the one
// to look at.
void TestSearchPanels::choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    screen().selectEntry(list, index);
}

// Accepts a search for the nearest airports with fuel: option 0 is airports, tick 0 fuel and tick
// 4 nearest. From the strip this finds the strip itself at 0 NM, Heathrow at 10 NM and then
// Cardiff, the order the tests below expect. It leaves the nearest list open.
void TestSearchPanels::fuelNearestSearch()
{
    QTest::mouseClick(screen().cmdfind(), Qt::LeftButton);
    QVERIFY(!criteria().piccriteria()->isHidden());
    QVERIFY(!screen().picmain()->isEnabled());
    criteria().optselect(0)->setChecked(true);
    criteria().chkwhere(0)->setChecked(true);
    criteria().chkwhere(4)->setChecked(true);
    QTest::mouseClick(criteria().cmdcriteriaok(), Qt::LeftButton);
}

void TestSearchPanels::panelShowsAndHidesItsGroups()
{
    CriteriaPanel &c = criteria();
    // isHidden tells only whether the widget itself was hidden, not whether it can be seen. That
    // is why the checks work while the screen is never shown, and why picwhere can count as not
    // hidden inside a hidden panel.
    QVERIFY(c.piccriteria()->isHidden());
    QVERIFY(screen().cmdfind()->isEnabled());
    QVERIFY(!c.picwhere()->isHidden());
    QVERIFY(c.picwheregrp()->isHidden());
    QCOMPARE(c.cborunwaytypes()->currentText(), QStringLiteral("Asphalt"));
    // The store has four areas: the long one, England, Scotland and Wales.
    QCOMPARE(c.cboairportarea()->count(), 4);
    // Only option 0 shows the group of airport conditions; both other options hide it.
    c.optselect(1)->setChecked(true);
    QVERIFY(c.picwhere()->isHidden());
    c.optselect(2)->setChecked(true);
    QVERIFY(c.picwhere()->isHidden());
    c.optselect(0)->setChecked(true);
    QVERIFY(!c.picwhere()->isHidden());
    // Each of these ticks shows one widget and hides it again: 4 the nearest group, 7 the area
    // list, 6 the runway types.
    const std::pair<int, QWidget *> shown[] = {
        {4, c.picwheregrp()}, {7, c.cboairportarea()}, {6, c.cborunwaytypes()}};
    for (const auto &[index, widget] : shown) {
        c.chkwhere(index)->setChecked(true);
        QVERIFY(!widget->isHidden());
        c.chkwhere(index)->setChecked(false);
        QVERIFY(widget->isHidden());
    }
    QTest::mouseClick(screen().cmdfind(), Qt::LeftButton);
    QTest::mouseClick(c.cmdcriteriacancel(), Qt::LeftButton);
    // Cancel closes the panel and makes the main screen usable again, without a search.
    QVERIFY(c.piccriteria()->isHidden());
    QVERIFY(screen().picmain()->isEnabled());
}

// Three airports match, so rows 1 to 3 are filled and the rest must be blank. Scotland's only
// airport has no fuel, which leaves three areas in the destination list.
void TestSearchPanels::nearestListsThreeMatchesAndBlankRows()
{
    fuelNearestSearch();
    NearestPanel &n = nearest();
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!n.picnearest()->isHidden());
    QVERIFY(criteria().piccriteria()->isHidden());
    QVERIFY(!screen().picmain()->isEnabled());
    QVERIFY(screen().nearestpending);
    QCOMPARE(n.sfrmnearest()->Value(), qint16(0));
    // The place at the departure itself first, its long area cut to 20 characters.
    QCOMPARE(n.sspneararea(1)->text(), QStringLiteral("South Downs and The ...."));
    // The label shows a cut text, so the full area is kept as a property of the label.
    QCOMPARE(n.sspneararea(1)->property(TagProperty).toString(), LongArea);
    QCOMPARE(n.cmdnearest(1)->text(), Strip);
    QCOMPARE(n.sspnearval(1)->text(), QStringLiteral(".NM"));
    QCOMPARE(n.cmdnearest(2)->text(), Heathrow);
    QCOMPARE(n.sspnearval(2)->text(), QStringLiteral("10.NM"));
    QCOMPARE(n.cmdnearest(3)->text(), Cardiff);
    QCOMPARE(backColour(n.sspnearval(3)), placecolour::Airport);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Blank rows have no text and the plain button colour, so the colour of a kind of place marks
    // only filled rows.
    for (int k = 4; k <= NearestCount; ++k) {
        QVERIFY(n.cmdnearest(k)->text().isEmpty());
        QCOMPARE(backColour(n.sspneararea(k)), face);
    }
    // The destination lists now offer only the matching areas.
    QCOMPARE(to().cboareas->count(), 3);
    // Row 5 is blank, so a click on it must neither close the list nor show a message.
    QTest::mouseClick(n.cmdnearest(5), Qt::LeftButton);
    QVERIFY(!n.picnearest()->isHidden());
    QVERIFY(m_messages.isEmpty());
}

void TestSearchPanels::choosingARowMakesTheDestination()
{
    fuelNearestSearch();
    // The area label of a row works like its button.
    QTest::mouseClick(nearest().sspneararea(1), Qt::LeftButton);
    // The destination gets the full 25 characters, not the cut text on the label.
    QCOMPARE(to().cboareas->currentText(), LongArea);
    QCOMPARE(to().cbolocations->currentText(), Strip);
    QVERIFY(nearest().picnearest()->isHidden());
    QVERIFY(screen().picmain()->isEnabled());
    // Choosing a row ends the pending nearest search and stores the choice as the prior
    // destination.
    QVERIFY(!screen().nearestpending);
    QCOMPARE(screen().priordestname, Strip);
    QVERIFY(m_messages.isEmpty());

    // Shown again as it was last filled.
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdshownearest")),
                      Qt::LeftButton);
    QVERIFY(!nearest().picnearest()->isHidden());
    QVERIFY(!screen().picmain()->isEnabled());
    QCOMPARE(nearest().cmdnearest(2)->text(), Heathrow);
    QTest::mouseClick(nearest().cmdnearest(2), Qt::LeftButton);
    QCOMPARE(to().cbolocations->currentText(), Heathrow);
    // Heathrow lies 10 NM north of the departure. The label holds more than a number, so only its
    // leading number is read, with half a mile allowed.
    QVERIFY(qAbs(leadingNumber(screen().lbldist()->text()) - 10) < 0.5);
}

// Without an active window QApplication::focusWidget() returns null, and the keyboard test would
// have nothing to send its keys to.
bool TestSearchPanels::activateScreen()
{
    screen().show();
    screen().activateWindow();
    return QTest::qWaitForWindowActive(&screen());
}

// Down and Up go through the filled rows only; Enter chooses the row with the
// keyboard, as Space does.
void TestSearchPanels::rowsAreChosenFromTheKeyboard()
{
    // Has to come before the search, so that the first row can take the focus when the list opens.
    QVERIFY(activateScreen());
    fuelNearestSearch();
    NearestPanel &n = nearest();
    QCOMPARE(QApplication::focusWidget(), n.cmdnearest(1));
    // Asks for the focused widget on every press, because the keys move the focus from row to row.
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    // Up on the first row stays there and does not wrap round to the last.
    key(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), n.cmdnearest(1));
    // Four presses for two steps: the focus stops at row 3, the last filled one, and never enters
    // the blank rows.
    for (int press = 0; press < 4; ++press)
        key(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), n.cmdnearest(3));
    key(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), n.cmdnearest(2));
    key(Qt::Key_Return);
    QCOMPARE(to().cbolocations->currentText(), Heathrow);
    QVERIFY(n.picnearest()->isHidden());
    QVERIFY(screen().picmain()->isEnabled());

    // Shown again, the keyboard is back on the first row; Tab goes on to the next.
    n.cmdshownearest_Click();
    // The earlier choice was row 2, so this shows that the focus is set anew and not remembered.
    QCOMPARE(QApplication::focusWidget(), n.cmdnearest(1));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), n.cmdnearest(2));
    // From row 2 a second Tab reaches row 3, which is Cardiff, and Space presses it.
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    QCOMPARE(to().cbolocations->currentText(), Cardiff);
    QVERIFY(n.picnearest()->isHidden());
}

// Only Yes keeps the old destination. No and Cancel both leave the location empty.
void TestSearchPanels::closingTheListAsksAboutThePriorDestination_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("destination");
    QTest::newRow("yes keeps it") << int(boxanswer::Yes) << Heath;
    QTest::newRow("no blanks it") << int(boxanswer::No) << QString();
    QTest::newRow("cancel blanks it") << int(boxanswer::Cancel) << QString();
}

void TestSearchPanels::closingTheListAsksAboutThePriorDestination()
{
    QFETCH(int, answer);
    QFETCH(QString, destination);
    // Reading's Heath has no fuel, so it fails the search's criteria.
    choose(to().cboareas, England);
    choose(to().cbolocations, Heath);
    fuelNearestSearch();
    // Set just before the click that asks. The search itself showed no message, as the count of 1
    // below confirms.
    m_answer = answer;
    QTest::mouseClick(nearest().cmdhidenearest(), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("'Navoria' - Outside current criteria"));
    QVERIFY(m_messages[0].text.startsWith(
        QStringLiteral("The selected destination prior to this criteria search")));
    QCOMPARE(to().cbolocations->currentText(), destination);
    QVERIFY(nearest().picnearest()->isHidden());
    QVERIFY(screen().picmain()->isEnabled());
    // Closing the list ends the pending search whatever the answer was.
    QVERIFY(!screen().nearestpending);
}

// Choosing a row first closes the list, so the later checks can only pass if the right click
// really opened it again. The criteria panel stays hidden throughout.
void TestSearchPanels::rightClickOnFindRepeatsTheSearch()
{
    fuelNearestSearch();
    QTest::mouseClick(nearest().cmdnearest(2), Qt::LeftButton);
    QVERIFY(nearest().picnearest()->isHidden());
    // The panel keeps its settings; a right click searches again without Accept.
    QTest::mouseClick(screen().cmdfind(), Qt::RightButton);
    QVERIFY(!nearest().picnearest()->isHidden());
    QVERIFY(criteria().piccriteria()->isHidden());
    QCOMPARE(nearest().cmdnearest(1)->text(), Strip);
    QCOMPARE(nearest().cmdnearest(4)->text(), QString());
    // Other buttons do nothing.
    QTest::mouseClick(nearest().cmdhidenearest(), Qt::LeftButton);
    // The middle button must not open the criteria panel, which a left click would do.
    QTest::mouseClick(screen().cmdfind(), Qt::MiddleButton);
    QVERIFY(criteria().piccriteria()->isHidden());
}

void TestSearchPanels::ticksInAHiddenGroupAreIgnored()
{
    choose(to().cboareas, England);
    choose(to().cbolocations, Beacon);
    QTest::mouseClick(screen().cmdfind(), Qt::LeftButton);
    // The tick is set while the airport group still shows, and the next line hides the group. The
    // tick itself stays on, so the search has to leave it out by the chosen kind.
    criteria().chkwhere(2)->setChecked(true); // control tower: only the fuel airport has one
    criteria().optselect(1)->setChecked(true);
    QTest::mouseClick(criteria().cmdcriteriaok(), Qt::LeftButton);
    // The destination chosen above is a beacon and meets the new criteria, so there is no question
    // about it.
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!screen().destcriteria.text.contains(QStringLiteral("controltower")));
    // All three places that are no airports lie in England. Had the tower tick counted, none would
    // be left.
    QCOMPARE(to().cboareas->count(), 1);
    QCOMPARE(to().cboareas->itemText(0), England);
    QVERIFY(criteria().piccriteria()->isHidden());
    QVERIFY(screen().picmain()->isEnabled());
}

void TestSearchPanels::reportsWhenNothingMeetsTheCriteria()
{
    // Noted beforehand, because a search that finds nothing has to leave the destination lists as
    // they were.
    const int areasBefore = to().cboareas->count();
    QTest::mouseClick(screen().cmdfind(), Qt::LeftButton);
    criteria().chkwhere(6)->setChecked(true);
    criteria().cborunwaytypes()->setCurrentText(QStringLiteral("Mud"));
    QTest::mouseClick(criteria().cmdcriteriaok(), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("'Navoria' - Location not found"));
    QCOMPARE(m_messages[0].style, 64);
    // The panel stays open, so that the criteria can be changed and tried again.
    QVERIFY(!criteria().piccriteria()->isHidden());
    QCOMPARE(to().cboareas->count(), areasBefore);

    // A nearest search within an area where nothing matches.
    criteria().chkwhere(6)->setChecked(false);
    criteria().chkwhere(0)->setChecked(true);
    criteria().chkwhere(4)->setChecked(true);
    criteria().chkwhere(7)->setChecked(true);
    // Scotland has one airport, without fuel. Other areas do have fuel airports, so the criteria
    // as such match, and only the nearest search within the area comes back empty. Hence the
    // different title below.
    criteria().cboairportarea()->setCurrentText(QStringLiteral("Scotland"));
    QTest::mouseClick(criteria().cmdcriteriaok(), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages[1].title, QStringLiteral("'Navoria' - Nearest not found"));
    QVERIFY(!criteria().piccriteria()->isHidden());
    QVERIFY(nearest().picnearest()->isHidden());
    // The progress display must not be left standing when the search ends without a result.
    QVERIFY(criteria().picprglocs()->isHidden());
    // Unlike choosing a row or closing the list, an empty nearest search leaves the search
    // pending.
    QVERIFY(screen().nearestpending);
}

// Box 0 takes the pattern for the sub area, the part in square brackets, and box 1 the one for the
// name after it; button 1 starts the search.
void TestSearchPanels::searchNames(const QString &sub, const QString &name)
{
    names().txtexactlocation(0)->setText(sub);
    names().txtexactlocation(1)->setText(name);
    QTest::mouseClick(names().cmdfindexact(1), Qt::LeftButton);
}

void TestSearchPanels::nameSearch_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("airports");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("message");
    const QString none = QStringLiteral("'Navoria' - No match found");
    // The stored names are sorted as whole texts, so the sub area in brackets decides the order:
    // Cardiff, London, Reading twice, Shoreham. The two equal names from England and Scotland are
    // both listed.
    QTest::newRow("prefix with star, any case")
        << QStringLiteral("*") << QStringLiteral("hEaTh*") << true
        << QStringList{Cardiff, Heathrow, Heath, Heath, Strip} << QString();
    // Without a star the whole name has to match, so Heathrow and Heathfield Strip are left out.
    QTest::newRow("whole name only") << QStringLiteral("*") << QStringLiteral("HEATH") << true
                                     << QStringList{Heath, Heath} << QString();
    // An empty pattern fits only an empty text, and no place has an empty sub area; it does not
    // mean any sub area.
    QTest::newRow("empty sub area")
        << QString() << QStringLiteral("*") << true << QStringList() << none;
    // The # stands for exactly one digit, so Runway 7 is found and Runway 12 is not.
    QTest::newRow("digit") << QStringLiteral("*") << QStringLiteral("Runway #") << false
                           << QStringList{QStringLiteral("[X] Runway 7")} << QString();
    // Sorted as text, "Runway 12" comes before "Runway 7".
    QTest::newRow("airports never among other places")
        << QStringLiteral("*") << QStringLiteral("*") << false
        << QStringList{Beacon, QStringLiteral("[X] Runway 12"), QStringLiteral("[X] Runway 7")}
        << QString();
    // A pattern that cannot be read gets its own message, apart from a search that found nothing.
    QTest::newRow("unclosed bracket")
        << QStringLiteral("[Lon") << QStringLiteral("*") << true << QStringList()
        << QStringLiteral("'Navoria' - Invalid search string");
}

void TestSearchPanels::nameSearch()
{
    QFETCH(QString, sub);
    QFETCH(QString, name);
    QFETCH(bool, airports);
    QFETCH(QStringList, found);
    QFETCH(QString, message);
    // The button that opens the panel sits on the main screen, so it is looked up there by its
    // object name.
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)")),
                      Qt::LeftButton);
    QVERIFY(!names().picfindlocation()->isHidden());
    QVERIFY(!screen().picmain()->isEnabled());
    // The panel starts with airports; button 2 of the search types switches to the other places.
    if (!airports)
        QTest::mouseClick(names().cmdsearchtype(2), Qt::LeftButton);
    searchNames(sub, name);
    QStringList listed;
    for (int i = 0; i < names().cbofound()->count(); ++i)
        listed.append(names().cbofound()->itemText(i));
    // Compares the order as well, not just the set of names.
    QCOMPARE(listed, found);
    if (message.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
        // The first match is selected at once, and its area is shown without a further click.
        QCOMPARE(names().cbofound()->currentIndex(), 0);
        QVERIFY(!names().lblareafound()->text().isEmpty());
    } else {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].title, message);
        QCOMPARE(m_messages[0].style, 64);
        // No area may remain on show when there is no result it belongs to.
        QVERIFY(names().lblareafound()->text().isEmpty());
        QVERIFY(!names().picfindlocation()->isHidden());
    }
}

// Qt gives the main Return key and the keypad's Enter key different codes, so a handler for one
// does not cover the other.
void TestSearchPanels::nameSearchRunsOnEnterInEitherBox_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("sub area, Return") << 0 << Qt::Key_Return;
    QTest::newRow("location name, Return") << 1 << Qt::Key_Return;
    QTest::newRow("location name, keypad Enter") << 1 << Qt::Key_Enter;
}

void TestSearchPanels::nameSearchRunsOnEnterInEitherBox()
{
    QFETCH(int, box);
    QFETCH(Qt::Key, key);
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)")),
                      Qt::LeftButton);
    names().txtexactlocation(0)->setText(QStringLiteral("*"));
    names().txtexactlocation(1)->setText(QStringLiteral("Heathrow"));
    // The key goes straight to the box, so this test needs no active window or focus.
    QTest::keyClick(names().txtexactlocation(box), key);
    QCOMPARE(names().cbofound()->count(), 1);
    QCOMPARE(names().cbofound()->currentText(), Heathrow);
    QCOMPARE(names().lblareafound()->text(), England);
    QVERIFY(m_messages.isEmpty());
}

// Heath under Reading exists in England and in Scotland, and both entries read the same. The
// first, England's, has to be the one whose area is shown and which button 3 makes the
// destination.
void TestSearchPanels::nameInTwoAreasUsesTheFirst()
{
    searchNames(QStringLiteral("Reading"), QStringLiteral("Heath"));
    QCOMPARE(names().cbofound()->count(), 2);
    QCOMPARE(names().lblareafound()->text(), England);
    QTest::mouseClick(names().cmdfindexact(3), Qt::LeftButton);
    QCOMPARE(to().cboareas->currentText(), England);
    QCOMPARE(to().cbolocations->currentText(), Heath);
}

void TestSearchPanels::foundPlaceBecomesDepartureOrDestination()
{
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)")),
                      Qt::LeftButton);
    // Without a result both buttons do nothing.
    QTest::mouseClick(names().cmdfindexact(2), Qt::LeftButton);
    // The panel would close after a successful choice, so its staying open shows that the click
    // was ignored.
    QVERIFY(!names().picfindlocation()->isHidden());

    searchNames(QStringLiteral("*"), QStringLiteral("heathrow"));
    QTest::mouseClick(names().cmdfindexact(2), Qt::LeftButton);
    const RoutePanel &from = screen().panel(Departure);
    QCOMPARE(from.cboareas->currentText(), England);
    QCOMPARE(from.cbolocations->currentText(), Heathrow);
    QVERIFY(names().picfindlocation()->isHidden());
    QVERIFY(screen().picmain()->isEnabled());

    // Outside the criteria: Cancel keeps the panel open, Yes makes it the destination.
    QTest::mouseClick(screen().cmdfind(), Qt::LeftButton);
    // From here on the destination criteria ask for an ILS, which the strip does not have.
    criteria().chkwhere(1)->setChecked(true); // ILS: only Heathrow
    QTest::mouseClick(criteria().cmdcriteriaok(), Qt::LeftButton);
    // Empties the record, so that the count below covers only the question about the strip.
    m_messages.clear();
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)")),
                      Qt::LeftButton);
    // "Shore*" fits the sub area Shoreham, and the strip is the only place there.
    searchNames(QStringLiteral("Shore*"), QStringLiteral("*"));
    m_answer = boxanswer::Cancel;
    QTest::mouseClick(names().cmdfindexact(3), Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(!names().picfindlocation()->isHidden());
    m_answer = boxanswer::Yes;
    QTest::mouseClick(names().cmdfindexact(3), Qt::LeftButton);
    // After Yes the strip is the destination even though it fails the criteria still in force.
    QCOMPARE(to().cbolocations->currentText(), Strip);
    QVERIFY(names().picfindlocation()->isHidden());

    // The close button keeps the texts for the next opening.
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)")),
                      Qt::LeftButton);
    // Button 7 closes the panel and keeps the texts, while button 4 empties them.
    QTest::mouseClick(names().cmdfindexact(7), Qt::LeftButton);
    QVERIFY(names().picfindlocation()->isHidden());
    QCOMPARE(names().txtexactlocation(0)->text(), QStringLiteral("Shore*"));
    QTest::mouseClick(names().cmdfindexact(4), Qt::LeftButton);
    QVERIFY(names().txtexactlocation(0)->text().isEmpty());
}

void TestSearchPanels::kindSwitchAndHeldHelp()
{
    NameSearchPanel &n = names();
    // Turns the four buttons into a short text, o for shown and - for hidden, so one comparison
    // covers them all.
    const auto shown = [&n] {
        QString visible;
        for (int i = 0; i < 4; ++i)
            visible += n.cmdsearchtype(i)->isHidden() ? QLatin1Char('-') : QLatin1Char('o');
        return visible;
    };
    // With airports chosen, buttons 1 and 2 show, and 2 is the one that switches. With other
    // places, 0 and 3 show, and 0 switches back.
    QCOMPARE(shown(), QStringLiteral("-oo-"));
    QVERIFY(n.searchingAirports());
    QTest::mouseClick(screen().findChild<QPushButton *>(QStringLiteral("cmdfindexact(0)")),
                      Qt::LeftButton);
    QTest::mouseClick(n.cmdsearchtype(2), Qt::LeftButton);
    QCOMPARE(shown(), QStringLiteral("o--o"));
    QVERIFY(!n.searchingAirports());
    QTest::mouseClick(n.cmdsearchtype(0), Qt::LeftButton);
    QCOMPARE(shown(), QStringLiteral("-oo-"));

    // Press and release are sent apart, because the help on wildcards shows only while the left
    // button is held down. A click would give no moment in between to check.
    QTest::mousePress(n.cmdfindexact(6), Qt::LeftButton);
    QVERIFY(!n.frmwildcards()->isHidden());
    QTest::mouseRelease(n.cmdfindexact(6), Qt::LeftButton);
    QVERIFY(n.frmwildcards()->isHidden());
    QTest::mousePress(n.cmdfindexact(6), Qt::RightButton);
    QVERIFY(n.frmwildcards()->isHidden());
    // Ends the right press, so that no button is left held down.
    QTest::mouseRelease(n.cmdfindexact(6), Qt::RightButton);
}

// The where-am-I commands do nothing without a simulator window, so one is added to the desktop
// first. The pause is switched off, so that a later paused state can only come from the command.
void TestSearchPanels::placeAircraft(double latitude, double longitude)
{
    m_desktop->addWindow(QStringLiteral("FS98MAIN"), SimulatorWindow::mainWindowTitle());
    screen().simbridge()->setFS98PlaneLatitude(latitude);
    screen().simbridge()->setFS98PlaneLongitude(longitude);
    screen().simbridge()->setFS98Pause(false);
}

void TestSearchPanels::whereAmIReportsTheNearestPlaceOfTheKind()
{
    // 12.4 NM north of the strip: 2.4 NM from Heathrow, 7.6 from Reading's Heath.
    placeAircraft(northOf(12.4), 0);
    struct Case
    {
        // A pointer to a member of the interface fomlonglatcall, called on the hub, so the same
        // checks can run for all three commands.
        void (fomlonglatcall::*command)();
        QString distance;
        QString location;
        QColor colour;
    };
    // Heathrow is 2.4 NM away, within the 3 NM that count as the vicinity. The beacon lies 1 NM
    // south of the strip, so 12.4 + 1 = 13.4 NM, shown as 13; the next place that is no airport is
    // 17.6 NM away.
    const Case cases[] = {
        {&fomlonglatcall::whereairports, QStringLiteral("You are in the vicinity of"),
         Heathrow + QStringLiteral(" in England"), placecolour::Airport},
        {&fomlonglatcall::wherenonairports, QStringLiteral("You are 13NM from"),
         Beacon + QStringLiteral(" in England"), placecolour::OtherPlace},
        {&fomlonglatcall::whereeither, QStringLiteral("You are in the vicinity of"),
         Heathrow + QStringLiteral(" in England"), placecolour::Airport},
    };
    for (const Case &c : cases) {
        (m_strip.get()->*c.command)();
        // Read again after each command and not kept from the round before.
        fomwhere *dialog = m_strip->whereDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The simulator is paused while the dialog shows, and button 0 closes it and lets the
        // simulator run again, which the last check of each round confirms.
        QVERIFY(screen().simbridge()->FS98Pause());
        QCOMPARE(dialog->lblwheredist()->text(), c.distance);
        QCOMPARE(dialog->lblwherelocation()->text(), c.location);
        QCOMPARE(backColour(dialog->lblwheredist()), c.colour);
        QCOMPARE(backColour(dialog->lblwherelocation()), c.colour);
        QTest::mouseClick(dialog->cmdwhereami(0), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!screen().simbridge()->FS98Pause());
    }
    // The aircraft's position became the departure.
    QCOMPARE(screen().panel(Departure).lblnorthsouthm->text(), QStringLiteral("12"));

    // A disabled item, or no simulator, does nothing.
    m_strip->menu().mpopwherea->setEnabled(false);
    const fomwhere *before = m_strip->whereDialog();
    m_strip->whereairports();
    QCOMPARE(m_strip->whereDialog(), before);
}

void TestSearchPanels::whereAmIDestinationButtonAndResume()
{
    // The beacon is 0.5 NM away here, and the strip 1.5 NM.
    placeAircraft(northOf(-1.5), 0);
    m_strip->wherenonairports();
    fomwhere *dialog = m_strip->whereDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->lblwherelocation()->text(), Beacon + QStringLiteral(" in England"));
    // Button 1 makes the reported place the destination and also closes the dialog.
    QTest::mouseClick(dialog->cmdwhereami(1), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // A name holding " in " is still that place.
    QCOMPARE(to().cboareas->currentText(), England);
    QCOMPARE(to().cbolocations->currentText(), Beacon);
    // This button lets the simulator run again too, not only the closing one.
    QVERIFY(!screen().simbridge()->FS98Pause());
}

void TestSearchPanels::whereAmIWithNoPlaceOfTheKind()
{
    // The hub from init has the store file in use, so it is released before the file is replaced.
    m_strip.reset();
    // One airport and nothing else, so a scan for other places has nothing to find.
    QVERIFY(!writePlacesStore(m_folder->path(), {{1, England, Heathrow, 51, 0}}).isEmpty());
    auto desktop = std::make_unique<platform::FakeDesktop>();
    // The old desktop went with the old hub, and placeAircraft adds its window through this
    // pointer, so it has to be set anew.
    m_desktop = desktop.get();
    m_strip = std::make_unique<ProgramHub>(std::move(desktop));
    m_strip->setHooks({[] { return 0.0F; }, [] {}, [] {}});
    QVERIFY(m_strip->load(m_folder->path(), nullptr));
    placeAircraft(51, 0);
    m_messages.clear();
    m_strip->wherenonairports();
    // This hub is new and has shown no dialog yet, so null means that the failed scan left none
    // behind.
    QVERIFY(!m_strip->whereDialog());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QStringLiteral("'Navoria' - Location not found"));
    // The simulator must not stay paused when there is no dialog whose buttons could let it run
    // again.
    QVERIFY(!screen().simbridge()->FS98Pause());
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestSearchPanels)
#include "test_searchpanels.moc"
