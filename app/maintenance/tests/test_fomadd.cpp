// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance screen against the small test store: browsing, adding,
// editing, saving, deleting, the runway panel, and going back to the main screen.

#include "FakeComms.h"
#include "FixtureStore.h"
#include "hintlatch/Hintlatch.h"
#include "kit/fomprogress.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "maintenance/fomadd.h"
#include "maintenance/MaskedField.h"
#include "MaintenanceFixture.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "SimbridgeControl.h"
#include "store/CacheCopy.h"
#include "store/LocationCache.h"
#include "store/StoreLimits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Distinctive pieces of the screen's messages. The tests look for them with contains(), so they do
// not depend on the rest of the wording.
const QString Yellow = QStringLiteral("one or more of the yellow fields are empty");
const QString NameFormat = QStringLiteral("The (Name) part of this location is not in the correct");
const QString AirportWithout = QStringLiteral("You have ticked the box indicating that this new");
const QString TopThree = QStringLiteral("one or more of the top three fields are empty");

// Notes the text of every progress dialog shown while it lives.
class ProgressWatch : public QObject
{
public:
    // A filter on the application object sees the events of its widgets, so the watch needs no
    // pointer to a dialog that does not exist yet. It has to be created before the click that
    // opens the dialog.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is read at the moment the dialog is shown; later changes to the label are not
        // recorded.
        if (event->type() == QEvent::Show &&
            watched->objectName() == QStringLiteral("fomprogress")) {
            if (auto *text = watched->findChild<QLabel *>(QStringLiteral("lblprogress")))
                shown.append(text->text());
        }
        // Returning false passes the event on, so the dialog behaves as it would without the
        // watch.
        return false;
    }
};

} // namespace

// Drives the maintenance screen inside a complete ProgramHub, on a store in a temporary folder.
// Tests act through the screen's widgets, read the message boxes from m_messages, and use a
// separate StoreProbe connection to check what reached the database or to play a second copy of
// the program.
class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so no test sees the edits of another.
    void init();
    void cleanup();
    // A slot ending in _data is not a test itself: it supplies the rows for the test of the same
    // name.
    void namesNeedASubArea_data();
    void namesNeedASubArea();
    void masksShapeWhatIsTyped_data();
    void masksShapeWhatIsTyped();
    void startsAtFirstRecordInAreaOrderAndScrollsToTheLast();
    void refusesUpdateWithEmptyYellowFieldsAndStaysAdding();
    void refusesNameWithoutSubArea();
    void addsNonAirportAtAircraftPositionAndListsItAfterGoBack();
    void editsNonAirportAndGivesItAPlaceholderRunway();
    void refusesUpdateOfAirportWithoutRunways();
    void deletesPlaceWithRunways_data();
    void deletesPlaceWithRunways();
    void refusesDeletingTheOnlyRecord();
    void goesBackAtOnceWithoutChanges();
    void goBackLeavesTheCacheAsAFullLoadWould_data();
    void goBackLeavesTheCacheAsAFullLoadWould();
    void startsTwiceWithAPlaceChangedBetween();
    void damagedRowsAreReportedAlikeFromTheCopy();
    void writeWhileTheStartMessageIsOpenIsNotMissed();
    void refusesEditingReadOnlyStore();
    void reportsSaveErrorAndKeepsEditing();
    void pagesThroughThreeRunways();
    void entersFirstRunwayOfAirportWithout();
    void neverOffersRunwaysForNonAirport();
    void opensFromMainScreenAndComesBackFromTray();
    void switchesTipsAndScales();
    void refusesValuesTheStoreWouldCallDamaged();
    void storesTheIlsAsTheSearchComparesIt();
    void refusesAnAreaAndNameAnotherPlaceHas_data();
    void refusesAnAreaAndNameAnotherPlaceHas();
    void addsUnderTheIdTheStoreHandsOut();
    void saysWhenTheEditedPlaceWasDeletedElsewhere();
    void writesNoRunwayForAPlaceDeletedElsewhere();
    void deleteOnReadOnlyStoreSaysSoBeforeAsking();
    void deleteConfirmationDefaultsToNo();
    void closingTheWindowGoesBackToTheMainScreen();

private:
    // Both accessors go through m_strip on each call, so they stay valid after loadStrip has put a
    // new hub in place. A reference kept across m_strip.reset() would not.
    fomadd &screen() { return *m_strip->maintenanceScreen(); }
    fommain &mainScreen() { return *m_strip->mainScreen(); }
    QPushButton *button(const char *name) { return screen().button(QString::fromLatin1(name)); }
    // Sends a real mouse click, so a disabled button ignores it just as it would a user's.
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void showRecordOf(const QString &name);
    // Renames "[Daventry] VOR" to "[Daventry] DTY beacon" and saves it.
    void renameDaventry();
    // What a full load of the store gives now; empty when it could not be read.
    QStringList fullLoadContents() const;
    void loadStrip();
    // Gives an empty string when no message was shown, so a check on the text fails instead of
    // reading from an empty list.
    QString lastMessage() const
    {
        return m_messages.isEmpty() ? QString() : m_messages.last().text;
    }
    // Two signs together mean that nothing is being edited: the place's fields are locked and Add
    // is offered.
    bool browsing() { return !screen().picfields()->isEnabled() && button("cmdAdd")->isEnabled(); }
    QString storePath() const { return m_folder->filePath(QStringLiteral("Locations.mdb")); }

    // Declared before m_strip so that it is destroyed after it: the hub lets go of the store
    // before the folder is deleted.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ProgramHub> m_strip;
    // Filled by the message handler that init installs. Tests that count messages clear it first
    // or start from init's empty list.
    QList<ShownMessage> m_messages;
    // Read when a message is shown, not when the handler is installed, so a test can change the
    // answer between two clicks.
    int m_answer = boxanswer::Yes;
    // A place ready to be saved: area, name and position filled in.
    void fillNewPlace(const QString &area, const QString &name);
    // Opens the runway panel of Lydd, which has none, and types a first runway.
    void typeFirstRunwayOfLydd(const QString &heading, const QString &ils = QString());
};

// The order matters: the store must be complete before the hub loads it, and the message handler
// must be in place first because loading can itself show a message.
void TestMaintenance::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // writeFixtureStore reports failure with an empty result; without a store the rest of the
    // set-up would have nothing to open.
    QVERIFY(!writeFixtureStore(m_folder->path()).isEmpty());
    {
        // An airport with three runways and one with none.
        StoreProbe store(storePath());
        // With the fixture's own 16R these make three runways for place 7, which
        // pagesThroughThreeRunways expects in the order 16R, 34L, 07. The decimal positions match
        // the degrees and minutes: 33 57 south is -(33 + 57 / 60) = -33.95.
        QVERIFY(store.exec(QStringLiteral(
            "INSERT INTO Runways (LocID, runway, runwaylength, runwaytype, runwayheading,"
            " latreagon, latdegrees, latminutes, latseconds, longreagon, longdegrees,"
            " longminutes, longseconds, elevation, Runwaylatreal, Runwaylongreal)"
            " VALUES (7, '34L', 11811, 'Asphalt', 335, 'S', 33, 57, 0, 'E', 151, 11, 0, 21,"
            " -33.95, 151.1833), (7, '07', 8301, 'Asphalt', 70, 'S', 33, 56, 0, 'E', 151, 10, 0,"
            " 21, -33.9333, 151.1667)")));
        // Lydd is marked as an airport but gets no row in Runways. That is the state in which the
        // screen asks for a first runway and refuses to save the place.
        QVERIFY(store.exec(QStringLiteral(
            "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees, latminutes,"
            " latseconds, longreagon, longdegrees, longminutes, longseconds, elevation, isairport,"
            " active) VALUES (8, 'England', '[Kent] Lydd', 'N', 50, 57, 0, 'E', 0, 56, 0, 13, 1,"
            " 1)")));
    }
    m_messages.clear();
    m_answer = boxanswer::Yes;
    // Takes the place of real message boxes, which would wait for a user. Each message is recorded
    // and answered with m_answer.
    setMessageAnswerer([this](const ShownMessage &message) {
        m_messages.append(message);
        return m_answer;
    });
    loadStrip();
}

// Starts the program on the current folder, so calling it again acts as a restart. A failed check
// in here returns from this helper only, and the calling test carries on.
void TestMaintenance::loadStrip()
{
    auto clock = std::make_shared<FakeClock>();
    auto comms = std::make_shared<FakeComms>(clock);
    comms->setFixedPoint(0x560, 1, 0);
    // The fake link is installed before the hub is created, so the hub finds it in place when it
    // loads. The clock is shared between the link and the binding.
    moddllcomms::installBinding(comms, clock);
    // The new hub is constructed before the assignment destroys an old one. Tests that restart the
    // program therefore reset m_strip first, so that two hubs never overlap.
    m_strip = std::make_unique<ProgramHub>();
    QString error;
    QVERIFY2(m_strip->load(m_folder->path(), &error), qPrintable(error));
    QVERIFY(m_strip->maintenanceScreen());
    // The screen is shown directly, without going through the main screen, because isVisible() on
    // its controls is true only while their window is shown.
    screen().show();
}

// The hub goes first, while messages are still caught, and then the handler, which holds a pointer
// to this object. The folder stays until the next init replaces it.
void TestMaintenance::cleanup()
{
    m_strip.reset();
    setMessageAnswerer({});
}

// Walks the scroll bar from 1 to the record count, as its value is the record's position in the
// list, and stops with the wanted place on screen. When the name is missing, QFAIL marks the test
// as failed but returns only from this helper.
void TestMaintenance::showRecordOf(const QString &name)
{
    for (int n = 1; n <= screen().recordCount(); ++n) {
        screen().scrlocation()->setValue(n);
        if (screen().mskfield(1)->text() == name)
            return;
    }
    QFAIL(qPrintable(name));
}

void TestMaintenance::renameDaventry()
{
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    // On a place that is not an airport this button unlocks the fields; the name can then be
    // changed and saved.
    click("cmdloctype(1)");
    screen().mskfield(1)->setText(QStringLiteral("[Daventry] DTY beacon"));
    click("cmdUpdate");
}

// Builds a second cache from the file, independent of the running hub. Callers first check that
// the result is not empty, since two failed loads would otherwise compare as equal.
QStringList TestMaintenance::fullLoadContents() const
{
    LocationStore store;
    LocationCache full;
    fomprogress progress;
    if (!store.open(storePath(), nullptr) || !full.loaddata(store, progress, nullptr))
        return {};
    return cacheContents(full);
}

// The rows pin down the pattern: an opening bracket as the very first character, then a closing
// bracket followed by a space. The text between the brackets may be empty.
void TestMaintenance::namesNeedASubArea_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("passes");
    QTest::newRow("no brackets") << QStringLiteral("Heathfield") << false;
    QTest::newRow("sub area") << QStringLiteral("[Kent] Heathfield") << true;
    QTest::newRow("empty sub area") << QStringLiteral("[] Heathfield") << true;
    QTest::newRow("no space after bracket") << QStringLiteral("[Kent]Heathfield") << false;
    QTest::newRow("bracket not first") << QStringLiteral(" [Kent] Heathfield") << false;
    QTest::newRow("bracket alone") << QStringLiteral("[") << false;
}

void TestMaintenance::namesNeedASubArea()
{
    QFETCH(QString, name);
    QFETCH(bool, passes);
    QCOMPARE(hassubarea(name), passes);
}

// The rows cover what a mask does to input: it changes the case, drops characters that do not fit
// or are too many, and puts in a fixed point.
void TestMaintenance::masksShapeWhatIsTyped_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("designator to capitals")
        << QStringLiteral(">AAA") << QStringLiteral("09l") << QStringLiteral("09L");
    QTest::newRow("designator too long")
        << QStringLiteral(">AAA") << QStringLiteral("09LX") << QStringLiteral("09L");
    QTest::newRow("digits only") << QStringLiteral("###") << QStringLiteral("1a2")
                                 << QStringLiteral("12");
    QTest::newRow("point put in") << QStringLiteral("###.##") << QStringLiteral("10930")
                                  << QStringLiteral("109.30");
    QTest::newRow("point typed") << QStringLiteral("###.###") << QStringLiteral("118.5")
                                 << QStringLiteral("118.5");
    QTest::newRow("hemisphere letter")
        << QStringLiteral(">?") << QStringLiteral("s1") << QStringLiteral("S");
}

void TestMaintenance::masksShapeWhatIsTyped()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    MaskedField field;
    field.setMask(mask);
    // The keys arrive one at a time, as from a user. For "10930" under "###.##" the point appears
    // after the third digit and gives "109.30", while "118.5" under "###.###" keeps the point that
    // was typed.
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shown);
}

void TestMaintenance::startsAtFirstRecordInAreaOrderAndScrollsToTheLast()
{
    // All six places, by area and then name: Australia first.
    QCOMPARE(screen().recordCount(), 6);
    QCOMPARE(screen().mskfield(0)->text(), QStringLiteral("Australia - New South Wales"));
    QCOMPARE(screen().lbllocpos()->text(), QStringLiteral("Location number: 1 out of: 6"));
    QVERIFY(browsing());
    // Picture1 is locked together with the fields while browsing.
    QVERIFY(!screen().Picture1()->isEnabled());
    QCOMPARE(screen().mskfield(2)->text(), QStringLiteral("S"));
    QCOMPARE(screen().mskfield(13)->text(), QStringLiteral("120.500"));
    QVERIFY(screen().mskfield(13)->isVisible());
    // This button belongs to places that are not airports, and the first record is an airport.
    // editsNonAirportAndGivesItAPlaceholderRunway sees the opposite case.
    QVERIFY(!button("cmdloctype(1)")->isVisible());

    QScrollBar *bar = screen().scrlocation();
    // The bar counts from 1, so its value can be used directly as the location number.
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 6);
    QCOMPARE(bar->pageStep(), 100);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(screen().lbllocpos()->text(), QStringLiteral("Location number: 6 out of: 6"));
    QCOMPARE(screen().mskfield(1)->text(), QStringLiteral("[Oxford] Kidlington"));
    // The inactive place is listed too.
    showRecordOf(QStringLiteral("[Bristol] Filton"));
    // Tick box 1 shows whether a place is active; being unticked does not keep the place off this
    // list.
    QVERIFY(!screen().chkFields(1)->isChecked());
}

void TestMaintenance::refusesUpdateWithEmptyYellowFieldsAndStaysAdding()
{
    click("cmdAdd");
    QVERIFY(screen().addinglocation());
    // The proposed id is one above the Highestlocid of 10 that Locnumber holds.
    QCOMPARE(screen().lblid()->text(), QStringLiteral("11"));
    // Only the area and the name are filled in. The position stays empty, and that is what the
    // update must object to.
    screen().mskfield(0)->setText(QStringLiteral("England"));
    screen().mskfield(1)->setText(QStringLiteral("[Kent] Heathfield"));
    click("cmdUpdate");
    QVERIFY(lastMessage().contains(Yellow));
    QCOMPARE(m_messages.last().title, QStringLiteral("'Navoria' - Error Occurred"));
    QCOMPARE(m_messages.last().style, boxstyle::Information);
    QVERIFY(screen().addinglocation());
    QVERIFY(screen().picfields()->isEnabled());
    // While a place is being added, the ways to leave it or to start something else are locked,
    // including the scroll bar below.
    for (const char *name : {"cmdAdd", "cmdDelete", "cmdRefresh", "cmdback"})
        QVERIFY2(!button(name)->isEnabled(), name);
    QVERIFY(!screen().scrlocation()->isEnabled());
    StoreProbe store(storePath());
    // Still the six places from init: the refused update wrote nothing.
    QCOMPARE(store.count(QStringLiteral("Locations")), 6);
}

void TestMaintenance::refusesNameWithoutSubArea()
{
    click("cmdAdd");
    screen().mskfield(0)->setText(QStringLiteral("England"));
    screen().mskfield(1)->setText(QStringLiteral("Heathfield"));
    // A position is given so that the check for empty fields passes and the name is the only thing
    // left to refuse.
    screen().putlat(51.0);
    screen().putlon(0.25);
    click("cmdUpdate");
    QVERIFY(lastMessage().contains(NameFormat));
    QVERIFY(lastMessage().endsWith(QStringLiteral("\n\n[Sub Area] Location Name")));
    QVERIFY(screen().addinglocation());

    // The same addition goes on after the refusal: correcting the name is enough, and the other
    // fields keep their values.
    screen().mskfield(1)->setText(QStringLiteral("[] Heathfield"));
    click("cmdUpdate");
    QVERIFY(!screen().addinglocation());
    QVERIFY(browsing());
}

void TestMaintenance::addsNonAirportAtAircraftPositionAndListsItAfterGoBack()
{
    SimbridgeControl *link = mainScreen().simbridge();
    // Puts the simulated aircraft south and east, so that both hemisphere letters have to come out
    // of the sign of the values.
    link->setFS98PlaneLatitude(-33.94083);
    link->setFS98PlaneLongitude(151.175);
    link->setFS98PlaneAltitude(20);

    click("cmdAdd");
    // A new place has no stored record that a runway could belong to, so the runway panel is not
    // offered.
    QVERIFY(!button("cmdrunways(0)")->isEnabled());
    // An existing area is picked from the list; the list's own box stays empty.
    const int england = screen().cbocurrareas()->findText(QStringLiteral("England"));
    QVERIFY(england >= 0);
    // Bristol occurs only as a sub area inside a name, and the list holds areas.
    QCOMPARE(screen().cbocurrareas()->findText(QStringLiteral("Bristol")), -1);
    screen().cbocurrareas_Click(england);
    QCOMPARE(screen().mskfield(0)->text(), QStringLiteral("England"));
    QCOMPARE(screen().cbocurrareas()->currentText(), QString());
    screen().mskfield(1)->setText(QStringLiteral("[Kent] Heathfield"));
    click("cmdposition");
    // The seconds fields hold hundredths of a minute, cut off and not rounded. 33.94083 is 33
    // degrees and 56.4498 minutes; the remaining 0.4498 gives 44. 151.175 is 151 degrees and 10.5
    // minutes, which gives 50.
    const QStringList expected = {QStringLiteral("S"),  QStringLiteral("33"), QStringLiteral("56"),
                                  QStringLiteral("44"), QStringLiteral("E"),  QStringLiteral("151"),
                                  QStringLiteral("10"), QStringLiteral("50")};
    // Fields 2 to 5 hold the latitude and fields 6 to 9 the longitude, each as letter, degrees,
    // minutes and seconds.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(screen().mskfield(i + 2)->text(), expected.at(i));
    QCOMPARE(screen().mskfield(15)->text(), QStringLiteral("20"));

    click("cmdUpdate");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    QVERIFY(screen().maintchanged());
    QVERIFY(browsing());
    // The list now holds the active places only and shows the first.
    QCOMPARE(screen().recordCount(), 6);
    QCOMPARE(screen().scrlocation()->value(), 1);
    {
        StoreProbe store(storePath());
        // Saving also raised the counter from 10 to 11, so the next addition starts from there.
        QCOMPARE(store.value(QStringLiteral("SELECT Highestlocid FROM Locnumber")).toInt(), 11);
        QCOMPARE(
            store.value(QStringLiteral("SELECT active FROM Locations WHERE locid = 11")).toInt(),
            1);
        QCOMPARE(store
                     .value(QStringLiteral("SELECT latseconds || ' ' || longseconds FROM Locations"
                                           " WHERE Name = '[Kent] Heathfield'"))
                     .toString(),
                 QStringLiteral("44 50"));
        // A place that is not an airport is saved with one placeholder runway: three blanks as
        // designator, length 0, type "--", no heading, and the place's own position. IFNULL is
        // needed because joining a NULL with || would turn the whole text into NULL.
        QCOMPARE(store
                     .value(QStringLiteral("SELECT runway || '|' || runwaylength || '|' ||"
                                           " runwaytype || '|' || IFNULL(runwayheading, 'none')"
                                           " || '|' || latreagon || latdegrees || ' ' ||"
                                           " longreagon || longdegrees"
                                           " FROM Runways WHERE LocID = 11"))
                     .toString(),
                 QStringLiteral("   |0|--|none|S33 E151"));
    }

    // Back on the main screen the new place is in the cache and can be chosen.
    const int before = mainScreen().cache().activecount();
    mainScreen().hide();
    ProgressWatch progress;
    click("cmdback");
    // Comparing the whole list also proves that the dialog was shown exactly once.
    QCOMPARE(progress.shown, QStringList{QStringLiteral("Amending the database - Please wait..")});
    QVERIFY(!screen().isVisible());
    QVERIFY(mainScreen().isVisible());
    // Going back clears the mark, so a second Go Back without further edits has nothing to pass
    // on.
    QVERIFY(!screen().maintchanged());
    QCOMPARE(mainScreen().cache().activecount(), before + 1);
    QVERIFY(mainScreen().cache().locrow(11));
    const RoutePanel &to = mainScreen().panel(Destination);
    QCOMPARE(to.cboareas->currentText(), QStringLiteral("England"));
    QVERIFY(to.cbolocations->findText(QStringLiteral("[Kent] Heathfield")) >= 0);
    // Choosing the new place shows that it is usable and not merely listed: its seconds must reach
    // the destination panel as they were saved.
    mainScreen().selectEntry(to.cbolocations,
                             to.cbolocations->findText(QStringLiteral("[Kent] Heathfield")));
    QCOMPARE(to.lblposition->text(), QStringLiteral("Non-airport's latitude/longitude"));
    QCOMPARE(to.lblnorthsouths->text(), QStringLiteral("44"));
    QCOMPARE(to.lblwesteasts->text(), QStringLiteral("50"));
}

void TestMaintenance::editsNonAirportAndGivesItAPlaceholderRunway()
{
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    QVERIFY(button("cmdloctype(1)")->isVisible());
    QVERIFY(!screen().mskfield(13)->isVisible());
    click("cmdloctype(1)");
    QVERIFY(screen().picfields()->isEnabled());
    // The button is green while the place is being edited and takes its other colour again after
    // the save, checked below.
    QCOMPARE(button("cmdloctype(1)")->palette().color(QPalette::Button), QColor(0x80, 0xFF, 0x80));
    screen().mskfield(1)->setText(QStringLiteral("[Daventry] DTY beacon"));
    click("cmdUpdate");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    QVERIFY(browsing());
    QCOMPARE(button("cmdloctype(1)")->palette().color(QPalette::Button), QColor(0xF0, 0x40, 0x63));
    QCOMPARE(screen().mskfield(1)->text(), QStringLiteral("[Daventry] DTY beacon"));
    StoreProbe store(storePath());
    QCOMPARE(store.value(QStringLiteral("SELECT Name FROM Locations WHERE locid = 3")).toString(),
             QStringLiteral("[Daventry] DTY beacon"));
    // Exactly one runway: saving such a place must leave it with its placeholder and must not pile
    // up more.
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 3")), 1);
    // Its other fields are kept as they were.
    QCOMPARE(store.value(QStringLiteral("SELECT airportvorndb FROM Locations WHERE locid = 3"))
                 .toString(),
             QStringLiteral("116.40"));
}

void TestMaintenance::refusesUpdateOfAirportWithoutRunways()
{
    showRecordOf(QStringLiteral("[Kent] Lydd"));
    // Update is pressed while browsing, without unlocking the fields first. The check for runways
    // applies on this path too.
    click("cmdUpdate");
    QVERIFY(lastMessage().contains(AirportWithout));
    QVERIFY(lastMessage().endsWith(
        QStringLiteral("you must add at least one runway to this location before updating.")));
    QVERIFY(!screen().maintchanged());
    StoreProbe store(storePath());
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 8")), 0);
}

void TestMaintenance::deletesPlaceWithRunways_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("locid");
    // The name of the record that must be on screen after the deletion.
    QTest::addColumn<QString>("then");
    // Kidlington is last in the list's order: the first record follows it.
    QTest::newRow("last in order")
        << QStringLiteral("[Oxford] Kidlington") << 2 << QStringLiteral("[Sydney] Kingsford Smith");
    // In list order Kidlington comes directly after Heathrow and takes over its position.
    QTest::newRow("in the middle")
        << QStringLiteral("[London] Heathrow") << 1 << QStringLiteral("[Oxford] Kidlington");
}

void TestMaintenance::deletesPlaceWithRunways()
{
    QFETCH(QString, name);
    QFETCH(int, locid);
    QFETCH(QString, then);
    showRecordOf(name);
    // Answering No first proves that the question is heeded; the same click is then repeated with
    // Yes.
    m_answer = boxanswer::No;
    click("cmdDelete");
    QCOMPARE(m_messages.last().title, QStringLiteral("'Navoria' - Confirmation"));
    QCOMPARE(screen().recordCount(), 6);

    m_answer = boxanswer::Yes;
    click("cmdDelete");
    QCOMPARE(screen().recordCount(), 5);
    QCOMPARE(screen().mskfield(1)->text(), then);
    QCOMPARE(screen().scrlocation()->maximum(), 5);
    // The label must agree with the scroll bar. Deleting the last record goes back to position 1,
    // while deleting Heathrow leaves Kidlington on screen, now at position 5 of 5.
    QCOMPARE(screen().lbllocpos()->text(),
             QStringLiteral("Location number: %1 out of: 5").arg(screen().scrlocation()->value()));
    QVERIFY(screen().maintchanged());
    StoreProbe store(storePath());
    QCOMPARE(store.count(QStringLiteral("Locations WHERE locid = %1").arg(locid)), 0);
    // The runways must go with their place, or rows would remain that belong to no location.
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = %1").arg(locid)), 0);
}

void TestMaintenance::goBackLeavesTheCacheAsAFullLoadWould_data()
{
    QTest::addColumn<QString>("edit");
    // Another copy of the program deactivates Kidlington before Go Back.
    QTest::addColumn<bool>("elsewhere");
    // Four kinds of edit, each with and without a second writer, make eight runs.
    for (const char *edit : {"rename", "delete", "runway", "add"}) {
        QTest::newRow(edit) << QString::fromLatin1(edit) << false;
        QTest::addRow("%s, another copy writes too", edit) << QString::fromLatin1(edit) << true;
    }
}

// Go Back re-reads only the places the screen saved or deleted, unless another
// program wrote to the store: either way the main screen's cache ends as a
// full load of the store would build it.
void TestMaintenance::goBackLeavesTheCacheAsAFullLoadWould()
{
    QFETCH(QString, edit);
    QFETCH(bool, elsewhere);
    if (edit == QStringLiteral("rename")) {
        renameDaventry();
    } else if (edit == QStringLiteral("delete")) {
        showRecordOf(QStringLiteral("[Sydney] Kingsford Smith"));
        click("cmdDelete");
        // Removed so that the check below, which wants no messages at all, holds for this edit
        // too.
        m_messages.removeFirst(); // the confirmation
    } else if (edit == QStringLiteral("runway")) {
        typeFirstRunwayOfLydd(QStringLiteral("92"));
        click("cmdUpdater");
        click("cmdrunways(1)"); // back to the place, where Go Back is offered
    } else {
        click("cmdAdd");
        fillNewPlace(QStringLiteral("Wales"), QStringLiteral("[Gwynedd] Snowdon"));
        click("cmdUpdate");
    }
    // Shared by the four edits: a message at this point means that the edit itself was refused and
    // the comparison would prove nothing.
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    QVERIFY(screen().maintchanged());
    if (elsewhere) {
        StoreProbe other(storePath());
        // Place 2 is touched by none of the edits above. Re-reading only the screen's own changes
        // would leave it in the cache.
        QVERIFY(other.exec(QStringLiteral("UPDATE Locations SET active = 0 WHERE locid = 2")));
    }
    // Kept to show further down that Go Back really changed the cache, so that the test cannot
    // pass on an edit without effect.
    const QStringList before = cacheContents(mainScreen().cache());
    QVERIFY(button("cmdback")->isEnabled());
    click("cmdback");
    QVERIFY(!screen().maintchanged());
    QVERIFY(mainScreen().isVisible());

    // Read after Go Back, so it includes both the screen's edit and the other program's.
    const QStringList full = fullLoadContents();
    QVERIFY(!full.isEmpty());
    QCOMPARE(cacheContents(mainScreen().cache()), full);
    QVERIFY(full != before);
    // Kidlington must be gone from the cache exactly in the runs where the other copy deactivated
    // it.
    QCOMPARE(mainScreen().cache().locrow(2) == nullptr, elsewhere);
}

void TestMaintenance::refusesDeletingTheOnlyRecord()
{
    {
        StoreProbe store(storePath());
        QVERIFY(store.exec(QStringLiteral("DELETE FROM Locations WHERE locid <> 7")));
    }
    // The screen still holds the old list, as the rows were deleted through another connection.
    // Refresh makes it read the store again.
    click("cmdRefresh");
    QCOMPARE(screen().recordCount(), 1);
    // m_answer is Yes here, so if the place survives it is due to the refusal and not to a
    // declined question.
    click("cmdDelete");
    QCOMPARE(lastMessage(), QStringLiteral("Can't delete last record in the database!!"));
    QCOMPARE(m_messages.last().title, QStringLiteral("'Navoria' - Error Occurred"));
    StoreProbe store(storePath());
    QCOMPARE(store.count(QStringLiteral("Locations")), 1);
    QVERIFY(!screen().maintchanged());
}

void TestMaintenance::goesBackAtOnceWithoutChanges()
{
    // A place added behind the screen's back shows whether the cache was rebuilt.
    {
        StoreProbe store(storePath());
        // Only the probe writes this row; nothing is saved on the screen itself, so maintchanged
        // stays false.
        QVERIFY(store.exec(QStringLiteral(
            "INSERT INTO Locations (locid, area, Name, isairport, active) VALUES (9, 'Wales',"
            " '[Gwynedd] Snowdon', 0, 1)")));
    }
    const int before = mainScreen().cache().activecount();
    mainScreen().hide();
    ProgressWatch progress;
    click("cmdback");
    // No dialog and an unchanged cache show that Go Back skipped the work entirely. Wales
    // therefore stays out of the area list until something makes the cache read the store again.
    QVERIFY(progress.shown.isEmpty());
    QVERIFY(mainScreen().isVisible());
    QCOMPARE(mainScreen().cache().activecount(), before);
    QCOMPARE(mainScreen().panel(Departure).cboareas->findText(QStringLiteral("Wales")), -1);
    QCOMPARE(m_strip->flags().currentscreen, QStringLiteral("main"));
}

// Navoria started, a place renamed on its maintenance screen, Navoria quit and
// started again: the next start reads the store, as the checked copy no longer
// stands for it, and the start after that reads the copy written then.
void TestMaintenance::startsTwiceWithAPlaceChangedBetween()
{
    // init's start read the store (no copy stood for it) and wrote the copy.
    QVERIFY(!mainScreen().cache().loadedFromCopy());
    QVERIFY(QFile::exists(checkedCopyFile(storePath())));
    // Closes the program before it is started again. Nothing was changed in between, so this
    // second start may use the copy.
    m_strip.reset();
    loadStrip();
    QVERIFY(mainScreen().cache().loadedFromCopy());

    renameDaventry();
    click("cmdback");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    m_strip.reset();

    // Looks the panel up again on each call, because every pass of the loop below runs a new hub.
    // It wants the new name offered and the old one gone.
    const auto offersRenamedPlace = [this] {
        const RoutePanel &to = mainScreen().panel(Destination);
        mainScreen().selectEntry(to.cboareas, to.cboareas->findText(QStringLiteral("England")));
        return to.cbolocations->findText(QStringLiteral("[Daventry] DTY beacon")) >= 0 &&
               to.cbolocations->findText(QStringLiteral("[Daventry] VOR")) < 0;
    };
    // One reading serves both starts, as nothing writes to the store between them.
    const QStringList full = fullLoadContents();
    QVERIFY(!full.isEmpty());
    // The first start must turn down the outdated copy and write a new one; the second must accept
    // that one.
    for (const bool fromCopy : {false, true}) {
        loadStrip();
        QCOMPARE(mainScreen().cache().loadedFromCopy(), fromCopy);
        QCOMPARE(cacheContents(mainScreen().cache()), full);
        QVERIFY(offersRenamedPlace());
        m_strip.reset();
    }
}

// The start-up message about damaged rows reads the same after a start from
// the checked copy as after one from the store.
void TestMaintenance::damagedRowsAreReportedAlikeFromTheCopy()
{
    // The hub from init is closed first, because the rows have to be damaged before the start that
    // reports them.
    m_strip.reset();
    {
        StoreProbe store(storePath());
        // Minutes of 61 and a negative runway length are values that no valid row can hold, which
        // gives the message both a location and runways to report.
        QVERIFY(store.exec(QStringLiteral("UPDATE Locations SET latminutes = 61 WHERE locid = 4")));
        QVERIFY(store.exec(QStringLiteral("UPDATE Runways SET runwaylength = -5 WHERE LocID = 7")));
    }
    QList<ShownMessage> shown;
    for (const bool fromCopy : {false, true}) {
        // Cleared for each start, so that the count of one refers to that start alone.
        m_messages.clear();
        loadStrip();
        QCOMPARE(mainScreen().cache().loadedFromCopy(), fromCopy);
        QCOMPARE(m_messages.size(), 1);
        shown.append(m_messages.first());
        m_strip.reset();
    }
    // The first entry comes from reading the store and the last from reading the copy.
    QCOMPARE(shown.last().title, shown.first().title);
    QCOMPARE(shown.last().text, shown.first().text);
    QVERIFY(shown.first().text.contains(QStringLiteral("1 location")));
}

// Another copy of the program writes while this one's start-up message is
// open, after the cache was loaded and before the maintenance screen opened:
// Go Back after a save of this one still ends as a full load would.
void TestMaintenance::writeWhileTheStartMessageIsOpenIsNotMissed()
{
    m_strip.reset();
    {
        StoreProbe store(storePath());
        // The damaged row is there to make the start-up message appear, which opens the moment in
        // which the other copy can write.
        QVERIFY(store.exec(QStringLiteral("UPDATE Locations SET latminutes = 61 WHERE locid = 4")));
    }
    // The handler itself plays the other program: it writes while the message is open and then
    // answers it. The result of exec is not checked here, but the test's last line fails if the
    // write did not happen.
    setMessageAnswerer([this](const ShownMessage &message) {
        StoreProbe other(storePath());
        other.exec(QStringLiteral("UPDATE Locations SET active = 0 WHERE locid = 2"));
        m_messages.append(message);
        return m_answer;
    });
    loadStrip();
    QCOMPARE(m_messages.size(), 1);
    m_messages.clear();
    // Back to a handler that only records; otherwise each later message would write to the store
    // again.
    setMessageAnswerer([this](const ShownMessage &message) {
        m_messages.append(message);
        return m_answer;
    });
    // The cache was loaded before the message opened, so it still has the place that is now
    // inactive in the store.
    QVERIFY(mainScreen().cache().locrow(2));

    // A change of the screen's own is needed, since Go Back does nothing to the cache without one.
    renameDaventry();
    click("cmdback");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    const QStringList full = fullLoadContents();
    QVERIFY(!full.isEmpty());
    QCOMPARE(cacheContents(mainScreen().cache()), full);
    // Gone only if Go Back noticed the write made during the start.
    QVERIFY(!mainScreen().cache().locrow(2));
}

void TestMaintenance::refusesEditingReadOnlyStore()
{
    QString error;
    // Opens the screen's own store again, with the last argument asking for read only.
    QVERIFY(screen().store().open(storePath(), &error, true));
    // The three ways to begin an edit: a new place, the unlock button, and Update pressed while
    // browsing. Each must stop with one message and leave the screen browsing.
    for (const char *start : {"cmdAdd", "cmdloctype(1)", "cmdUpdate"}) {
        if (QString::fromLatin1(start) != QStringLiteral("cmdAdd"))
            showRecordOf(QStringLiteral("[Daventry] VOR"));
        m_messages.clear();
        click(start);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(lastMessage().contains(QDir::toNativeSeparators(storePath())));
        QVERIFY(lastMessage().contains(QStringLiteral("cannot be changed")));
        QVERIFY2(browsing(), start);
        QVERIFY(!screen().addinglocation());
    }
}

void TestMaintenance::reportsSaveErrorAndKeepsEditing()
{
    {
        StoreProbe store(storePath());
        // The trigger makes the insert fail inside the database, with a text of its own, so the
        // screen meets a real store error without the disk being touched.
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON Locations BEGIN"
                                          " SELECT RAISE(ABORT, 'the disk is full'); END")));
    }
    click("cmdAdd");
    screen().mskfield(0)->setText(QStringLiteral("England"));
    screen().mskfield(1)->setText(QStringLiteral("[Kent] Heathfield"));
    screen().putlat(51.0);
    screen().putlon(0.25);
    click("cmdUpdate");
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(lastMessage().startsWith(QStringLiteral("Data error event hit err:")),
             qPrintable(lastMessage()));
    QVERIFY(lastMessage().contains(QStringLiteral("the disk is full")));
    // The addition stays open with its values, so the user can try again once the cause is gone.
    QVERIFY(screen().addinglocation());
    QVERIFY(screen().picfields()->isEnabled());
    // Nothing of the addition reached the store: no placeholder, no raised id.
    StoreProbe store(storePath());
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 11")), 0);
    QCOMPARE(store.value(QStringLiteral("SELECT Highestlocid FROM Locnumber")).toInt(), 10);
}

void TestMaintenance::pagesThroughThreeRunways()
{
    showRecordOf(QStringLiteral("[Sydney] Kingsford Smith"));
    QVERIFY(button("cmdrunways(0)")->isEnabled());
    click("cmdrunways(0)");
    QVERIFY(screen().picrunways()->isVisible());
    QVERIFY(!screen().picmain()->isEnabled());
    QVERIFY(!screen().picfieldsr()->isEnabled());
    QCOMPARE(screen().datrunwaysCaption()->text(), QStringLiteral("Record: 1"));
    QCOMPARE(screen().mskfieldr(0)->text(), QStringLiteral("16R"));
    QCOMPARE(screen().mskfieldr(4)->text(), QStringLiteral("109.50"));
    // Calls the handler directly with the navigator's numbers: 3 is last and, below, 1 is
    // previous, which leads from record 3 to record 2.
    screen().datrunways_Move(3);
    QCOMPARE(screen().datrunwaysCaption()->text(), QStringLiteral("Record: 3"));
    QCOMPARE(screen().mskfieldr(0)->text(), QStringLiteral("07"));
    // Runway 07 was inserted without an ILS. The field must come up empty and not keep the 109.50
    // of the runway shown before.
    QCOMPARE(screen().mskfieldr(4)->text(), QString());
    screen().datrunways_Move(1);
    QCOMPARE(screen().datrunwaysCaption()->text(), QStringLiteral("Record: 2"));
    QCOMPARE(screen().mskfieldr(3)->text(), QStringLiteral("335"));

    click("cmdrunways(1)");
    QVERIFY(!screen().picrunways()->isVisible());
    QVERIFY(screen().picmain()->isEnabled());
    QVERIFY(m_messages.isEmpty());
}

void TestMaintenance::entersFirstRunwayOfAirportWithout()
{
    showRecordOf(QStringLiteral("[Kent] Lydd"));
    click("cmdrunways(0)");
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(lastMessage().startsWith(QStringLiteral("As this airport has no runways yet")));
    QCOMPARE(m_messages.last().title, QStringLiteral("'Navoria' - Information"));
    QVERIFY(screen().addingrunway());
    QVERIFY(screen().picfieldsr()->isEnabled());
    // The airport's id is set although there is no runway to take it from; the save needs it as
    // LocID.
    QCOMPARE(screen().lblrunwayid()->text(), QStringLiteral("8"));
    QVERIFY(!button("cmdrunways(1)")->isEnabled());
    QVERIFY(!button("cmdRefreshr")->isEnabled());

    // Typed in small letters on purpose: the store must end up with "09L".
    QTest::keyClicks(screen().mskfieldr(0), QStringLiteral("09l"));
    screen().mskfieldr(1)->setText(QStringLiteral("5200"));
    screen().mskfieldr(2)->setText(QStringLiteral("Asphalt"));
    // Only the heading is missing, which is enough for a refusal. The panel must then stay open,
    // with Hide still locked.
    click("cmdUpdater");
    QVERIFY(lastMessage().contains(TopThree));
    QVERIFY(screen().picfieldsr()->isEnabled());
    QVERIFY(!button("cmdrunways(1)")->isEnabled());

    // The ILS may stay empty.
    screen().mskfieldr(3)->setText(QStringLiteral("92"));
    // Drops the earlier messages, so that the next check sees only what this save produces.
    m_messages.clear();
    click("cmdUpdater");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    QVERIFY(!screen().picfieldsr()->isEnabled());
    QVERIFY(button("cmdrunways(1)")->isEnabled());
    QVERIFY(screen().maintchanged());
    QCOMPARE(screen().datrunwaysCaption()->text(), QStringLiteral("Record: 1"));
    {
        StoreProbe store(storePath());
        // The empty ILS is stored as NULL, which IFNULL turns into "none" so that the joined text
        // survives.
        QCOMPARE(store
                     .value(QStringLiteral("SELECT runway || '|' || runwayheading || '|' ||"
                                           " IFNULL(runwayils, 'none') FROM Runways"
                                           " WHERE LocID = 8"))
                     .toString(),
                 QStringLiteral("09L|92|none"));
        // Without a surveyed position it stands at the airport's (N 50 57, E 0 56).
        QCOMPARE(store
                     .value(QStringLiteral("SELECT latreagon || latdegrees || ' ' ||"
                                           " ROUND(Runwaylatreal, 2) || ' ' ||"
                                           " ROUND(Runwaylongreal, 4) FROM Runways"
                                           " WHERE LocID = 8"))
                     .toString(),
                 QStringLiteral("N50 50.95 0.9333"));
    }
    // With its runway, the airport itself can now be saved.
    click("cmdrunways(1)");
    click("cmdUpdate");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
}

void TestMaintenance::neverOffersRunwaysForNonAirport()
{
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    QVERIFY(!button("cmdrunways(0)")->isEnabled());
    showRecordOf(QStringLiteral("[London] Heathrow"));
    QVERIFY(button("cmdrunways(0)")->isEnabled());
    click("cmdAdd");
    // Heathrow, an airport, was on screen just before, so the button must be switched off by Add
    // itself.
    QVERIFY(!button("cmdrunways(0)")->isEnabled());
}

void TestMaintenance::opensFromMainScreenAndComesBackFromTray()
{
    screen().hide();
    ShellCommands::attach(*m_strip, ShellServices::system());
    QPushButton *maintain = mainScreen().findChild<QPushButton *>(QStringLiteral("cmdmaintain"));
    QVERIFY(maintain->isEnabled());
    QTest::mouseClick(maintain, Qt::LeftButton);
    QVERIFY(screen().isVisible());
    QVERIFY(!mainScreen().isVisible());

    // Set by hand so that the close below has something to clear. Coming back to the screen must
    // set it again.
    m_strip->flags().updatesuspended = true;
    click("cmdClose");
    QVERIFY(!screen().isVisible());
    // The screen is hidden but remains the current one; showcurrent relies on this name to bring
    // back maintenance and not the main screen.
    QCOMPARE(m_strip->flags().currentscreen, QStringLiteral("add"));
    QVERIFY(!m_strip->flags().updatesuspended);
    m_strip->showcurrent();
    QVERIFY(screen().isVisible());
    QVERIFY(m_strip->flags().updatesuspended);
}

void TestMaintenance::switchesTipsAndScales()
{
    const QString tip = QStringLiteral("Add a new location");
    QCOMPARE(button("cmdAdd")->toolTip(), tip);
    click("cmdtips(1)");
    QVERIFY(!screen().tpsadd()->SeeControlsTips());
    // Switching the tips off empties them on the controls, so the text has to be kept elsewhere
    // for cmdtips(0) to restore it, as checked below.
    QCOMPARE(button("cmdAdd")->toolTip(), QString());
    click("cmdtips(0)");
    QVERIFY(screen().tpsadd()->SeeControlsTips());
    QCOMPARE(button("cmdAdd")->toolTip(), tip);

    const QRect design = screen().mskfield(1)->geometry();
    const QSize size = screen().size();
    // Only the width is doubled: the two directions scale separately, so the height must stay as
    // designed.
    screen().resize(size.width() * 2, size.height());
    QCOMPARE(screen().mskfield(1)->geometry().width(), design.width() * 2);
    QCOMPARE(screen().mskfield(1)->geometry().height(), design.height());
    screen().resize(size);
    // Returning to the first size must give exactly the first geometry, with no rounding left over
    // from the larger one.
    QCOMPARE(screen().mskfield(1)->geometry(), design);
}

// Fills in what a save requires but does not press Add or Update; the caller decides when. The
// position is 51 degrees north and 0.25 degrees, or 15 minutes, east.
void TestMaintenance::fillNewPlace(const QString &area, const QString &name)
{
    screen().mskfield(0)->setText(area);
    screen().mskfield(1)->setText(name);
    screen().putlat(51.0);
    screen().putlon(0.25);
}

// Leaves the panel open with the runway typed but not saved. The values go in as key presses so
// that the masks apply, and an empty ILS sends no keys.
void TestMaintenance::typeFirstRunwayOfLydd(const QString &heading, const QString &ils)
{
    showRecordOf(QStringLiteral("[Kent] Lydd"));
    click("cmdrunways(0)");
    QTest::keyClicks(screen().mskfieldr(0), QStringLiteral("09"));
    QTest::keyClicks(screen().mskfieldr(1), QStringLiteral("5200"));
    QTest::keyClicks(screen().mskfieldr(2), QStringLiteral("Asphalt"));
    QTest::keyClicks(screen().mskfieldr(3), heading);
    QTest::keyClicks(screen().mskfieldr(4), ils);
    // Opening the panel showed the notice that the airport has no runways; it is dropped so that
    // callers see only what their own save reports.
    m_messages.clear();
}

void TestMaintenance::refusesValuesTheStoreWouldCallDamaged()
{
    // An area longer than the lists show.
    click("cmdAdd");
    fillNewPlace(QString(), QStringLiteral("[Kent] Heathfield"));
    // One character over the limit: the message below shows the limit as 50, so 51 are typed.
    QTest::keyClicks(screen().mskfield(0), QString(MaxAreaLength + 1, u'a'));
    click("cmdUpdate");
    QCOMPARE(lastMessage(), QStringLiteral("The area must be at most 50 characters long."));
    QVERIFY(screen().addinglocation());

    // A runway heading of 999 is refused with the field and its range.
    screen().mskfield(0)->setText(QStringLiteral("England"));
    // The corrected place is saved to end the addition, because the list stays locked until then
    // and Lydd could not be reached.
    click("cmdUpdate");
    // 999 fits the three digits of the mask, so only the range check at saving can refuse it.
    typeFirstRunwayOfLydd(QStringLiteral("999"));
    click("cmdUpdater");
    QCOMPARE(lastMessage(),
             QStringLiteral("The runway heading must be a whole number from 0 to 360 degrees."));
    QVERIFY(screen().picfieldsr()->isEnabled());
    StoreProbe store(storePath());
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 8")), 0);
}

void TestMaintenance::storesTheIlsAsTheSearchComparesIt()
{
    typeFirstRunwayOfLydd(QStringLiteral("92"), QStringLiteral("110.3"));
    click("cmdUpdater");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    // The field is rewritten as well as the store, so the screen does not go on showing "110.3"
    // for a stored "110.30".
    QCOMPARE(screen().mskfieldr(4)->text(), QStringLiteral("110.30"));
    StoreProbe store(storePath());
    QCOMPARE(
        store.value(QStringLiteral("SELECT runwayils FROM Runways WHERE LocID = 8")).toString(),
        QStringLiteral("110.30"));
}

void TestMaintenance::refusesAnAreaAndNameAnotherPlaceHas_data()
{
    QTest::addColumn<bool>("adding");
    // Both ways of saving are run, as an addition and an edit reach the store differently.
    QTest::newRow("a new place") << true;
    QTest::newRow("an edited place") << false;
}

void TestMaintenance::refusesAnAreaAndNameAnotherPlaceHas()
{
    QFETCH(bool, adding);
    if (adding) {
        click("cmdAdd");
        fillNewPlace(QStringLiteral("England"), QStringLiteral("[London] Heathrow"));
    } else {
        showRecordOf(QStringLiteral("[Daventry] VOR"));
        click("cmdloctype(1)");
        // Daventry is in England as well, so taking over Heathrow's name is enough to make area
        // and name the same.
        screen().mskfield(1)->setText(QStringLiteral("[London] Heathrow"));
    }
    click("cmdUpdate");
    QVERIFY2(lastMessage().startsWith(QStringLiteral(
                 "Another location is already called \"[London] Heathrow\" in the area "
                 "\"England\".")),
             qPrintable(lastMessage()));
    QVERIFY(screen().picfields()->isEnabled());
    StoreProbe store(storePath());
    // One Heathrow and six places in all: neither a second row nor a renamed one was written.
    QCOMPARE(store.count(QStringLiteral("Locations WHERE Name = '[London] Heathrow'")), 1);
    QCOMPARE(store.count(QStringLiteral("Locations")), 6);
    // The same name in another area is another place.
    screen().mskfield(0)->setText(QStringLiteral("Wales"));
    m_messages.clear();
    click("cmdUpdate");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
}

void TestMaintenance::addsUnderTheIdTheStoreHandsOut()
{
    click("cmdAdd");
    // This id is only a proposal made when Add was pressed; the final one is settled at saving.
    QCOMPARE(screen().lblid()->text(), QStringLiteral("11"));
    fillNewPlace(QStringLiteral("England"), QStringLiteral("[Kent] Heathfield"));
    {
        // Another copy of the program adds a place meanwhile, under id 11.
        StoreProbe other(storePath());
        QVERIFY(other.exec(QStringLiteral(
            "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees, latminutes,"
            " latseconds, longreagon, longdegrees, longminutes, longseconds, isairport, active)"
            " VALUES (11, 'Wales', '[Gwynedd] Snowdon', 'N', 53, 4, 0, 'W', 4, 4, 0, 0, 1)")));
        // The other copy raises the counter too, as a regular addition would. The screen must take
        // its id from the counter at saving and not from what it read before.
        QVERIFY(other.exec(QStringLiteral("UPDATE Locnumber SET Highestlocid = 11")));
    }
    click("cmdUpdate");
    QVERIFY2(m_messages.isEmpty(), qPrintable(lastMessage()));
    QVERIFY(!screen().addinglocation());
    // The screen adopts the id it was really given, and the label's 11 is given up.
    QCOMPARE(screen().Highestlocid(), 12);
    StoreProbe store(storePath());
    QCOMPARE(
        store.value(QStringLiteral("SELECT locid FROM Locations WHERE Name = '[Kent] Heathfield'"))
            .toInt(),
        12);
    QCOMPARE(store.value(QStringLiteral("SELECT Name FROM Locations WHERE locid = 11")).toString(),
             QStringLiteral("[Gwynedd] Snowdon"));
    QCOMPARE(store.value(QStringLiteral("SELECT Highestlocid FROM Locnumber")).toInt(), 12);
    // The placeholder runway has to follow the place to id 12; under 11 it would belong to
    // Snowdon.
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 12")), 1);
}

void TestMaintenance::saysWhenTheEditedPlaceWasDeletedElsewhere()
{
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    click("cmdloctype(1)");
    screen().mskfield(1)->setText(QStringLiteral("[Daventry] DTY beacon"));
    {
        StoreProbe other(storePath());
        // Runways and place are both removed, so that anything found for id 3 at the end could
        // only come from the screen's save.
        QVERIFY(other.exec(QStringLiteral("DELETE FROM Runways WHERE LocID = 3")));
        QVERIFY(other.exec(QStringLiteral("DELETE FROM Locations WHERE locid = 3")));
    }
    click("cmdUpdate");
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(lastMessage().startsWith(QStringLiteral("This location is no longer in the database")),
             qPrintable(lastMessage()));
    QVERIFY(browsing());
    // The list was read again after the message: six places less the deleted one.
    QCOMPARE(screen().recordCount(), 5);
    // Marked as changed although nothing was saved, because the main screen's cache still holds
    // the deleted place and Go Back has to drop it.
    QVERIFY(screen().maintchanged());
    StoreProbe store(storePath());
    // The save must not bring the place back, nor leave a placeholder runway for it.
    QCOMPARE(store.count(QStringLiteral("Locations WHERE locid = 3")), 0);
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 3")), 0);
}

void TestMaintenance::writesNoRunwayForAPlaceDeletedElsewhere()
{
    typeFirstRunwayOfLydd(QStringLiteral("92"));
    {
        StoreProbe other(storePath());
        // The place disappears after its runway was typed and before it is saved, so the save
        // itself has to notice.
        QVERIFY(other.exec(QStringLiteral("DELETE FROM Locations WHERE locid = 8")));
    }
    m_messages.clear();
    click("cmdUpdater");
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(lastMessage().startsWith(QStringLiteral("This location is no longer in the database")),
             qPrintable(lastMessage()));
    // Back to browsing the list as it now stands.
    QVERIFY(!screen().picrunways()->isVisible());
    QVERIFY(!screen().addingrunway());
    QVERIFY(browsing());
    StoreProbe store(storePath());
    // A runway written now would belong to no place.
    QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID = 8")), 0);
}

void TestMaintenance::deleteOnReadOnlyStoreSaysSoBeforeAsking()
{
    QString error;
    QVERIFY(screen().store().open(storePath(), &error, true));
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    m_messages.clear();
    click("cmdDelete");
    // A single message means that the refusal came without the question, even though m_answer
    // would have said Yes.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(lastMessage().contains(QStringLiteral("cannot be changed")));
    QCOMPARE(screen().recordCount(), 6);
}

void TestMaintenance::deleteConfirmationDefaultsToNo()
{
    // The real box, answered with Enter as a user in a hurry would.
    setMessageAnswerer({});
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    QString defaultButton;
    // Queued before the click, because the click does not return while the box is open. The timer
    // fires inside the box's own event loop and can reach it there.
    QTimer::singleShot(0, this, [&defaultButton] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a box the name stays empty, and the comparison after the click fails.
        if (!box)
            return;
        if (QAbstractButton *button = box->defaultButton())
            defaultButton = button->text();
        // Enter presses the default button, which also closes the box and lets the click below
        // return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    click("cmdDelete");
    // The ampersand is part of the button's text and marks its shortcut letter.
    QCOMPARE(defaultButton, QStringLiteral("&No"));
    QCOMPARE(screen().recordCount(), 6);
    QCOMPARE(screen().mskfield(1)->text(), QStringLiteral("[Daventry] VOR"));
    StoreProbe store(storePath());
    QCOMPARE(store.count(QStringLiteral("Locations WHERE locid = 3")), 1);
}

void TestMaintenance::closingTheWindowGoesBackToTheMainScreen()
{
    // Editing: a close request is refused, as Go Back is.
    mainScreen().hide();
    showRecordOf(QStringLiteral("[Daventry] VOR"));
    click("cmdloctype(1)");
    // close() returns false when the window turns the request down.
    QVERIFY(!screen().close());
    QVERIFY(screen().isVisible());
    QVERIFY(!mainScreen().isVisible());
    // Browsing: it goes back, so a Navoria window stays in sight.
    click("cmdUpdate");
    // False here as well, but for another reason: the screen does not let itself be closed and
    // goes back to the main screen instead, which hides it.
    QVERIFY(!screen().close());
    QVERIFY(!screen().isVisible());
    QVERIFY(mainScreen().isVisible());
    QCOMPARE(m_strip->flags().currentscreen, QStringLiteral("main"));
}

// Supplies main with a QApplication and runs the slots above. The .moc file is included because a
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMaintenance)
#include "test_fomadd.moc"
