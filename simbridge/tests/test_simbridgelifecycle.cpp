// SPDX-License-Identifier: GPL-3.0-or-later
// SimbridgeControl's life: connecting and disconnecting, the link shared between
// instances, the distance to a point, the learned top speed, the face and saving
// and loading with the host form.

#include "FakeComms.h"
#include "SimbridgeControl.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using moddllcomms::link;

namespace {

// An aircraft away from the equator, so that a connect takes the link as answering.
void placeAircraftNorth(FakeComms &comms)
{
    // The integer division comes first: 5000875 / 45 truncates to 111130, and times 10 that is
    // 1111300. The latitude read back is therefore about 0.00005 degrees short of 10, which is why
    // a test comparing it with 10 needs a tolerance.
    comms.setFixedPoint(0x560, 5000875 / 45 * 10, 0); // about 10 degrees north
}

// One run of the top speed timer: the first three fields are put into the simulator before the
// run, the last is what the control must report after it.
struct Tick
{
    // Multiplied by 128 before it goes into the four-byte word at 0x2BC, so 300 is stored as
    // 38400.
    double airspeed;
    int overspeed;
    // A change in this word from one tick to the next means another aircraft. 0 is the value a
    // connect leaves in LastAircraftWord, so a first tick with 0 is no change.
    qint32 aircraftWord;
    // The learned value carries over from tick to tick, so each number depends on the ticks before
    // it in the same row.
    double learned;
};

} // namespace

// QTest keeps column values by their meta type, so the list must be declared before addColumn and
// QFETCH can use it. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<Tick>)

class TestSimbridgeLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots by itself. A slot ending in _data is not a test: it fills the
    // table for the slot of the same name, which then runs once for each row.
    void connectOpensLinkAndStartsTimer();
    void connectFailures_data();
    void connectFailures();
    void connectWithoutLibraryReturnsQuietly();
    void linkSharedBetweenInstances();
    void disconnectClosesLink();
    void linkGoesDownWithASimulatorSideNotWorking_data();
    void linkGoesDownWithASimulatorSideNotWorking();
    void disconnectReportsMissingLibrary();
    void disconnectNeverHangsOnStopit();
    void linkMembersAreDescribed();
    void distanceToPoint_data();
    void distanceToPoint();
    void topSpeedTicks_data();
    void topSpeedTicks();
    void topSpeedIgnoresSlewing();
    void maxSpeedEmptyWhileUnconnected();
    void faceIsFixed();
    void newInstanceDefaults();
    void savesAllNamesInOrder();
    void saveAndLoadRoundTrip();
    void loadingWithoutNamesGivesZero();
};

// A full connect that has to be patient: the library refuses to start three times, and the connect
// must go on asking until it gets through.
void TestSimbridgeLifecycle::connectOpensLinkAndStartsTimer()
{
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    fake.comms->failNext(FakeComms::Startit, 3);
    // A word left from an earlier aircraft. The connect must reset it to 0, or the first timer run
    // would compare against a stale aircraft.
    link().LastAircraftWord = 42;
    SimbridgeControl control;
    control.FS98Connect();
    QVERIFY(control.FS98Talking());
    QCOMPARE(link().LinkStatus, moddllcomms::SimulatorWorking);
    QCOMPARE(link().LastAircraftWord, 0.0);
    // Three refused calls and the one that succeeds.
    QCOMPARE(fake.comms->callCount(FakeComms::Startit), 4);
    QVERIFY(control.timtopspeed().isActive());
    QCOMPARE(control.timtopspeed().interval(), 4000);
    QCOMPARE(control.lastError(), 0);
}

// Each row breaks one condition of a connect. LinkStatus keeps the answer 1 in the first row,
// where the simulator side itself reports it; in the others, where that side answers 2, it must
// end at 0.
void TestSimbridgeLifecycle::connectFailures_data()
{
    QTest::addColumn<qint16>("fsworking");
    // Holds a FakeComms routine number, or -1 when no routine is to fail. The test checks for >=
    // 0, so routine 0 would still count as a real one.
    QTest::addColumn<int>("failingRoutine");
    QTest::addColumn<bool>("onEquator");
    QTest::addColumn<qint16>("linkStatus");
    QTest::newRow("simulator side not working") << qint16(1) << -1 << false << qint16(1);
    QTest::newRow("aircraft on the equator") << qint16(2) << -1 << true << qint16(0);
    QTest::newRow("startit never 0") << qint16(2) << int(FakeComms::Startit) << false << qint16(0);
    QTest::newRow("latitude never read")
        << qint16(2) << int(FakeComms::ReadDword) << false << qint16(0);
}

void TestSimbridgeLifecycle::connectFailures()
{
    QFETCH(qint16, fsworking);
    QFETCH(int, failingRoutine);
    QFETCH(bool, onEquator);
    QFETCH(qint16, linkStatus);
    FakeLink fake;
    // Without this call the latitude stays 0, which a connect can't tell from a link that doesn't
    // answer.
    if (!onEquator)
        placeAircraftNorth(*fake.comms);
    fake.comms->fsworkingAnswer = fsworking;
    if (failingRoutine >= 0)
        fake.comms->failNext(FakeComms::Routine(failingRoutine), FakeComms::Forever);
    SimbridgeControl control;
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    control.FS98Connect();
    QVERIFY(!control.FS98Talking());
    QCOMPARE(link().LinkStatus, linkStatus);
    QVERIFY(!control.timtopspeed().isActive());
    // A failed connect is silent: callers learn of it from FS98Talking, not from errorRaised or an
    // exception.
    QCOMPARE(errors.count(), 0);
    // Time is read from the fake clock, so a routine that fails forever costs no real waiting. The
    // bound leaves room for two full waits, one after the other.
    QVERIFY(fake.clock->now <= 2 * moddllcomms::AccessLimitMilliseconds);
}

// Connecting swallows a missing library, while disconnecting reports it as LibraryNotFound;
// disconnectReportsMissingLibrary holds the other half of that contract.
void TestSimbridgeLifecycle::connectWithoutLibraryReturnsQuietly()
{
    FakeLink fake;
    fake.comms->setLibraryMissing();
    SimbridgeControl control;
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    control.FS98Connect();
    QVERIFY(!control.FS98Talking());
    QCOMPARE(link().LinkStatus, qint16(0));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(control.lastError(), 0);
    // Unconnected, the properties are stored values again.
    control.setFS98PlaneLatitude(12.5);
    QCOMPARE(control.FS98PlaneLatitude(), 12.5);
}

// Two controls stand on different forms and one connects. The connection belongs to the shared
// link, so the other can read at once, but the top speed timer belongs to the instance that
// connected, so that one aircraft isn't learned twice.
void TestSimbridgeLifecycle::linkSharedBetweenInstances()
{
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    SimbridgeControl title;
    SimbridgeControl mainScreen;
    title.FS98Connect();
    QVERIFY(mainScreen.FS98Talking());
    QVERIFY(!mainScreen.timtopspeed().isActive());
    // The tolerance covers the truncation in placeAircraftNorth.
    QVERIFY(qAbs(mainScreen.FS98PlaneLatitude() - 10.0) < 1e-4);
    // Any instance can end the link for the others; there is no count of users that would keep it
    // open for mainScreen.
    title.FS98Disconnect();
    QVERIFY(!mainScreen.FS98Talking());
}

void TestSimbridgeLifecycle::disconnectClosesLink()
{
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    SimbridgeControl control;
    control.FS98Connect();
    fake.comms->failNext(FakeComms::Stopit, 2);
    control.FS98Disconnect();
    QVERIFY(!control.FS98Talking());
    QVERIFY(!control.timtopspeed().isActive());
    // Two failed calls and a third that succeeds: a disconnect retries just as a connect does.
    QCOMPARE(fake.comms->callCount(FakeComms::Stopit), 3);
    // Closing the link doesn't clear what is known of the simulator side. FS98Talking and
    // LinkStatus are separate facts, and FS98MagDec goes by the second one.
    QCOMPARE(link().LinkStatus, moddllcomms::SimulatorWorking);
}

// Left connected, the link would say it talks while every get read 0.
void TestSimbridgeLifecycle::linkGoesDownWithASimulatorSideNotWorking_data()
{
    // Selects which of the two calls meets the simulator side that has stopped working; both must
    // leave the same state behind.
    QTest::addColumn<bool>("disconnect");
    QTest::newRow("disconnect") << true;
    QTest::newRow("connect again") << false;
}

void TestSimbridgeLifecycle::linkGoesDownWithASimulatorSideNotWorking()
{
    QFETCH(bool, disconnect);
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    SimbridgeControl control;
    control.FS98Connect();
    // Changed after a successful connect, so the link is open when the control finds out that the
    // simulator side is gone.
    fake.comms->fsworkingAnswer = 0;
    if (disconnect)
        control.FS98Disconnect();
    else
        control.FS98Connect();
    QVERIFY(!control.FS98Talking());
    QCOMPARE(link().LinkStatus, qint16(0));
    // With no working side to answer, Stopit must not be tried; the link is simply marked as down.
    QCOMPARE(fake.comms->callCount(FakeComms::Stopit), 0);
    QVERIFY(!control.timtopspeed().isActive());
    // Unconnected, the properties are stored values again.
    control.setFS98PlaneLatitude(12.5);
    QCOMPARE(control.FS98PlaneLatitude(), 12.5);
}

void TestSimbridgeLifecycle::disconnectReportsMissingLibrary()
{
    FakeLink fake;
    fake.comms->setLibraryMissing();
    SimbridgeControl control;
    QSignalSpy errors(&control, &SimbridgeControl::errorRaised);
    // No connect comes first, so this call is the one that meets the missing library, and the
    // error must be raised exactly once.
    control.FS98Disconnect();
    QCOMPARE(control.lastError(), int(simbridge::LibraryNotFound));
    QCOMPARE(errors.count(), 1);
}

void TestSimbridgeLifecycle::disconnectNeverHangsOnStopit()
{
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    SimbridgeControl control;
    control.FS98Connect();
    // Clears the time used by the connect, so that the bound at the end measures the disconnect
    // alone.
    fake.clock->now = 0;
    fake.comms->failNext(FakeComms::Stopit, FakeComms::Forever);
    control.FS98Disconnect();
    QCOMPARE(control.lastError(), int(simbridge::SimulatorNotAnswering));
    // Even when Stopit never succeeds, the error is raised and the control still ends up
    // unconnected with its timer stopped. A caller doesn't have to disconnect again.
    QVERIFY(!control.FS98Talking());
    QVERIFY(!control.timtopspeed().isActive());
    // The extra 20 milliseconds allow the last wait to run slightly past the limit.
    QVERIFY(fake.clock->now <= moddllcomms::AccessLimitMilliseconds + 20);
}

// Hosts list the members with the descriptions the type information carries.
void TestSimbridgeLifecycle::linkMembersAreDescribed()
{
    const QMetaObject &type = SimbridgeControl::staticMetaObject;
    // indexOfMethod finds only what moc knows, so it gives -1 if either member is no longer a slot
    // or otherwise invokable, even though C++ callers would still compile.
    for (const char *member : {"FS98Connect()", "FS98Disconnect()"})
        QVERIFY(type.indexOfMethod(member) >= 0);
    // Reads a Q_CLASSINFO entry. A name without one gives index -1 and here an empty string, so
    // the startsWith checks fail cleanly and classInfo isn't asked for an invalid index.
    const auto description = [&type](const char *name) {
        const int index = type.indexOfClassInfo(name);
        return index < 0 ? QString() : QString::fromLatin1(type.classInfo(index).value());
    };
    QVERIFY(description("FS98Connect").startsWith(QStringLiteral("Establishes communication")));
    QVERIFY(description("FS98Disconnect").startsWith(QStringLiteral("Breaks communication")));
}

// The distance is 60 for each degree of arc, so a quarter turn is 90 * 60 = 5400. East and west
// give the same positive result.
void TestSimbridgeLifecycle::distanceToPoint_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<float>("miles");
    QTest::newRow("one degree east on the equator") << 0.0 << 1.0 << 60.0f;
    QTest::newRow("one degree west on the equator") << 0.0 << -1.0 << 60.0f;
    QTest::newRow("the aircraft's own position") << 0.0 << 0.0 << 0.0f;
    QTest::newRow("a quarter turn north") << 90.0 << 0.0 << 5400.0f;
}

void TestSimbridgeLifecycle::distanceToPoint()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(float, miles);
    FakeLink fake;
    SimbridgeControl control;
    QCOMPARE(control.FS98GetDistance(latitude, longitude), 0.0f); // not connected
    // Opening the fake link directly passes by FS98Connect, which would refuse an aircraft at
    // latitude 0.
    fake.open();                                                  // the aircraft sits at 0, 0
    QCOMPARE(control.FS98GetDistance(latitude, longitude), miles);
    QCOMPARE(control.lastError(), 0);
}

void TestSimbridgeLifecycle::topSpeedTicks_data()
{
    QTest::addColumn<QList<Tick>>("ticks");
    // The first tick sees a new aircraft word and starts at 2000. Overspeed at 300 brings that
    // down to 299, and a repeat leaves it there. Overspeed at 295, already below 299, gives 293:
    // two under the airspeed, not one.
    QTest::newRow("learns just below the overspeed airspeed")
        << QList<Tick>{{300, 0, 7, 2000}, {300, 1, 7, 299}, {300, 1, 7, 299}, {295, 1, 7, 293}};
    // 310 without overspeed proves the learned 299 too low and lifts it to 310; overspeed at 305
    // then brings it down to 304.
    QTest::newRow("rises to any airspeed flown without overspeed")
        << QList<Tick>{{300, 0, 7, 2000}, {300, 1, 7, 299}, {310, 0, 7, 310}, {305, 1, 7, 304}};
    // In the last tick the word changes from 7 to 8 while overspeed is set. The change of aircraft
    // wins: the value goes back to 2000 and nothing is learned from that tick.
    QTest::newRow("another aircraft starts afresh")
        << QList<Tick>{{300, 0, 7, 2000}, {300, 1, 7, 299}, {300, 1, 8, 2000}};
    // The word equals the 0 left by the connect, so the 2000 start is never applied. The value
    // grows from the airspeeds flown, 120 and then 130, and overspeed at 125 lowers it to 124.
    QTest::newRow("no aircraft word learns the airspeed")
        << QList<Tick>{{120, 0, 0, 120}, {130, 0, 0, 130}, {125, 1, 0, 124}};
}

void TestSimbridgeLifecycle::topSpeedTicks()
{
    QFETCH(QList<Tick>, ticks);
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    SimbridgeControl control;
    control.FS98Connect();
    QVERIFY(control.FS98Talking());
    for (const Tick &tick : ticks) {
        fake.comms->setWord(0x2BC, qint64(tick.airspeed * 128), 4);
        fake.comms->setWord(0x36D, tick.overspeed, 1);
        fake.comms->setWord(0xB0C, tick.aircraftWord, 4);
        // Called directly, so the test doesn't wait out the 4000 millisecond interval.
        control.timtopspeed_Timer();
        QCOMPARE(control.FS98PlaneMaxSpeed().toDouble(), tick.learned);
    }
}

void TestSimbridgeLifecycle::topSpeedIgnoresSlewing()
{
    FakeLink fake;
    placeAircraftNorth(*fake.comms);
    SimbridgeControl control;
    control.FS98Connect();
    fake.comms->setWord(0xB0C, 7, 4);
    fake.comms->setWord(0x2BC, 300 * 128, 4);
    control.timtopspeed_Timer();
    // While slewing, the overspeed byte must be passed over; otherwise 300 with overspeed would
    // give 299.
    fake.comms->setWord(0x5DC, 1, 1);
    fake.comms->setWord(0x36D, 1, 1);
    control.timtopspeed_Timer();
    QCOMPARE(control.FS98PlaneMaxSpeed().toDouble(), 2000.0);
    // A failed overspeed read counts as no overspeed.
    fake.comms->setWord(0x5DC, 0, 1);
    fake.comms->failOffset(0x36D);
    // Above the start value of 2000, so that the rise shows. The byte at 0x36D still holds 1 and
    // only its read fails; taken as overspeed, it would keep the value from reaching 2100.
    fake.comms->setWord(0x2BC, 2100 * 128, 4);
    control.timtopspeed_Timer();
    QCOMPARE(control.FS98PlaneMaxSpeed().toDouble(), 2100.0);
}

void TestSimbridgeLifecycle::maxSpeedEmptyWhileUnconnected()
{
    FakeLink fake;
    SimbridgeControl control;
    // The set is kept although the get shows nothing yet: once the link opens, the same 250 comes
    // back.
    control.setFS98PlaneMaxSpeed(250.0);
    QVERIFY(!control.FS98PlaneMaxSpeed().isValid());
    fake.open();
    QCOMPARE(control.FS98PlaneMaxSpeed().toDouble(), 250.0);
}

void TestSimbridgeLifecycle::faceIsFixed()
{
    FakeLink fake;
    QWidget form;
    // The form owns the control and deletes it. Having a parent also makes it a child widget, not
    // a window of its own.
    auto *control = new SimbridgeControl(&form);
    // 1128 / 15 is 75.2 and 444 / 15 is 29.6, so the face is 75 by 30 pixels.
    const QSize face(qRound(1128 / 15.0), qRound(444 / 15.0));
    QCOMPARE(control->size(), face);
    // A host may ask for any size, and the control must hold to its own.
    control->resize(400, 10);
    QCOMPARE(control->size(), face);
    QCOMPARE(control->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    auto *label = control->findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Simbridge"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->frameShape(), QFrame::Box);
    QCOMPARE(label->font().pointSizeF(), 7.8);
    QCOMPARE(label->geometry(), QRect(3, 6, 68, 15));
}

void TestSimbridgeLifecycle::newInstanceDefaults()
{
    FakeLink fake;
    SimbridgeControl control;
    QCOMPARE(control.FS98Clock(), QStringLiteral("0"));
    QCOMPARE(control.FS98PlaneLatitude(), 0.0);
    QVERIFY(!control.FS98Pause());
    QVERIFY(!control.designMode());
    // An unconnected get is empty in any case, so the link is opened first to show that a new
    // instance really has no top speed.
    fake.open();
    QVERIFY(!control.FS98PlaneMaxSpeed().isValid());
}

void TestSimbridgeLifecycle::savesAllNamesInOrder()
{
    // These names are the keys in saved host forms. Spellings such as FS98InstuLightson must stay
    // as they are, or a form saved earlier would no longer find its values. Read-only properties
    // such as FS98Talking are saved too.
    const QStringList expected = {
        QStringLiteral("FS98Pause"),
        QStringLiteral("FS98Clock"),
        QStringLiteral("FS98InstuLightson"),
        QStringLiteral("FS98Strobeon"),
        QStringLiteral("FS98LeftBrake"),
        QStringLiteral("FS98RightBrake"),
        QStringLiteral("FS98ParkingBrake"),
        QStringLiteral("FS98AileronPosition"),
        QStringLiteral("FS98ElevatorPosition"),
        QStringLiteral("FS98RudderPosition"),
        QStringLiteral("FS98FlapsPosition"),
        QStringLiteral("FS98GearPosition"),
        QStringLiteral("FS98PlaneAltitude"),
        QStringLiteral("FS98PlaneBank"),
        QStringLiteral("FS98PlaneHeading"),
        QStringLiteral("FS98PlanePitch"),
        QStringLiteral("FS98PlaneTrim"),
        QStringLiteral("FS98GroundAltitude"),
        QStringLiteral("FS98OnTheGround"),
        QStringLiteral("FS98PlaneIAS"),
        QStringLiteral("FS98APHeading"),
        QStringLiteral("FS98APHeadingHold"),
        QStringLiteral("FS98APAltitude"),
        QStringLiteral("FS98APAltitudeHold"),
        QStringLiteral("FS98APMaster"),
        QStringLiteral("FS98Throttle"),
        QStringLiteral("FS98Slew"),
        QStringLiteral("FS98PlaneLongitude"),
        QStringLiteral("FS98PlaneLatitude"),
        QStringLiteral("FS98Crashed"),
        QStringLiteral("FS98APVerticalSpeed"),
        QStringLiteral("FS98Talking"),
        QStringLiteral("FS98PlaneMaxSpeed"),
        QStringLiteral("FS98NewPlane"),
        QStringLiteral("FS98CTLongitude"),
        QStringLiteral("FS98CTLatitude"),
        QStringLiteral("FS98CTAltitude"),
        QStringLiteral("FS98PlaneSpeed"),
        QStringLiteral("FS98Landme"),
        QStringLiteral("FS98IgnoreCrashes"),
        QStringLiteral("FS98Planevertspeed"),
        QStringLiteral("FS98MagDec"),
    };
    FakeLink fake;
    SimbridgeControl control;
    PropertyBag bag;
    control.writeProperties(bag);
    QCOMPARE(bag.names(), expected);
    // Every persisted name is also one of the control's properties.
    for (const QString &name : expected)
        QVERIFY2(control.metaObject()->indexOfProperty(name.toLatin1()) >= 0, qPrintable(name));
}

void TestSimbridgeLifecycle::saveAndLoadRoundTrip()
{
    FakeLink fake;
    SimbridgeControl saved;
    saved.setDesignMode(true);
    const QVariantMap values = {
        {QStringLiteral("FS98PlaneLatitude"), -33.5},
        {QStringLiteral("FS98PlaneLongitude"), 151.25},
        {QStringLiteral("FS98PlaneAltitude"), 4500},
        {QStringLiteral("FS98Throttle"), 75},
        {QStringLiteral("FS98GearPosition"), 1},
        {QStringLiteral("FS98Clock"), QStringLiteral("07/30/00")},
        {QStringLiteral("FS98APVerticalSpeed"), -500.0f},
        {QStringLiteral("FS98ParkingBrake"), true},
        {QStringLiteral("FS98PlaneMaxSpeed"), 180.5},
        {QStringLiteral("FS98CTLongitude"), -90.0},
        {QStringLiteral("FS98IgnoreCrashes"), 1000},
    };
    // setProperty gives false for an unknown name or a value that can't be converted, so a
    // mistyped key fails here and not in the later comparison.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QVERIFY(saved.setProperty(it.key().toLatin1(), it.value()));
    PropertyBag bag;
    saved.writeProperties(bag);

    SimbridgeControl loaded;
    loaded.setDesignMode(true);
    // The new bag is built from the plain values, so the second control gets nothing from the
    // first but what was saved.
    loaded.readProperties(PropertyBag(bag.values()));
    PropertyBag again;
    loaded.writeProperties(again);
    QCOMPARE(again.values(), bag.values());
    // Compared as text, since a property may hold its value in another numeric type than the one
    // in the table. Without this check, two equally wrong bags would still match each other.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QCOMPARE(again.readProperty(it.key(), 0).toString(), it.value().toString());
}

void TestSimbridgeLifecycle::loadingWithoutNamesGivesZero()
{
    FakeLink fake;
    SimbridgeControl control;
    control.setDesignMode(true);
    // Values other than zero are set first, so the test shows that loading replaces them and
    // doesn't just leave missing names alone.
    control.setFS98PlaneLatitude(45);
    control.setFS98Clock(QStringLiteral("12/00/00"));
    control.setFS98Pause(true);
    // A form file with a stray value of the wrong kind loads it as 0 as well.
    control.readProperties(
        PropertyBag({{QStringLiteral("FS98PlaneAltitude"), QStringLiteral("x")}}));
    PropertyBag bag;
    control.writeProperties(bag);
    for (const QString &name : SimbridgeControl::persistedNames()) {
        // The default passed is an empty QVariant, whose text is neither 0 nor false, so a name
        // absent from the bag can't pass for a loaded zero.
        const QString value = bag.readProperty(name, QVariant()).toString();
        QVERIFY2(value == QStringLiteral("0") || value == QStringLiteral("false"),
                 qPrintable(name + QStringLiteral(" ") + value));
    }
    QCOMPARE(control.FS98Clock(), QStringLiteral("0"));
    QVERIFY(!control.FS98Pause());
    QCOMPARE(control.FS98PlaneLatitude(), 0.0);
}

// Creates the application object before the tests run, which widgets need. The moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSimbridgeLifecycle)
#include "test_simbridgelifecycle.moc"
