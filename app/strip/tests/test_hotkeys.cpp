// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys with the keyboard injected: which keys run which command in each
// set and in which order, one run per press however long held, the gates of the popup items, and
// the strip's commands run from keys as the menu runs them.

#include "automation/SimulatorWindow.h"
#include "FakeDesktop.h"
#include "FakeKeyState.h"
#include "FixtureStore.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "shell/ProgramHub.h"
#include "strip/HotKeys.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using platform::Key;
using Command = HotKeys::Command;

// Test data is stored by meta type, so Command has to be known as one before it can be a column.
Q_DECLARE_METATYPE(Command)

namespace {

const QString EnRoute = QStringLiteral("DEPARTURE - (EN ROUTE)");

// Keys written as in a key list: "Shift+Alt+F1", "Shift+U", "Esc".
QList<Key> keysOf(const QString &text)
{
    // Splits at the plus signs and keeps the order. "Shift+Alt+F1" gives Shift, Alt and function
    // key 1. An F counts as a function key only with something after it, so the lone F in
    // "Shift+Alt+Z+F+G" is a letter.
    QList<Key> keys;
    for (const QString &name : text.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("Shift"))
            keys << Key::Shift;
        else if (name == QLatin1String("Alt"))
            keys << Key::Alt;
        else if (name == QLatin1String("Esc"))
            keys << Key::Escape;
        else if (name.size() > 1 && name.startsWith(QLatin1Char('F')))
            keys << platform::functionKey(name.mid(1).toInt());
        else
            keys << platform::letterKey(name.at(0).toLatin1());
    }
    return keys;
}

// Adds the keys one after the other, in the order written, to those already held. They stay down
// until a test releases them.
void press(platform::FakeKeyState &keyboard, const QString &text)
{
    for (Key key : keysOf(text))
        keyboard.press({key});
}

// Hot keys whose commands only record that they ran.
struct RecordingKeys
{
    // HotKeys works on this very object, so a test can switch the key set between two ticks. It is
    // declared before keys and so outlives it.
    ProgramFlags flags;
    // Points at the keyboard that HotKeys owns, and is no longer good once setKeyState has
    // replaced it.
    platform::FakeKeyState *keyboard = nullptr;
    std::unique_ptr<HotKeys> keys;
    QList<Command> ran;

    explicit RecordingKeys(bool news = false)
    {
        auto keyboardOwned = std::make_unique<platform::FakeKeyState>();
        keyboard = keyboardOwned.get();
        // Switched on before HotKeys receives the keyboard, so that it finds the news available
        // from the start.
        if (news)
            keyboard->enableNews();
        keys = std::make_unique<HotKeys>(flags, std::move(keyboardOwned), nullptr);
        // Walks the commands by number, which relies on their values running from 0 without gaps
        // up to CommandCount.
        for (int i = 0; i < HotKeys::CommandCount; ++i) {
            const auto command = static_cast<Command>(i);
            keys->setRunner(command, {nullptr, [this, command] { ran << command; }});
        }
    }
};

} // namespace

// Covers the hot keys at two levels. The first tests use RecordingKeys, where a run leaves just
// its command in a list, to check the reading of keys, the order and the timer. The later ones
// load a whole strip through loadStrip and check what the commands do. Keys are pressed on a fake
// keyboard and nearly everywhere the tests call the tick themselves, so a press lasts an exact
// number of ticks.
class TestHotKeys : public QObject
{
    Q_OBJECT

private slots:
    void eachKeyRunsItsCommand_data();
    void eachKeyRunsItsCommand();
    void combinationsRunInTheSetsOrder_data();
    void combinationsRunInTheSetsOrder();
    void aHeldKeyRunsOncePerPress();
    void pollsFromTheStartOnlyWhereKeysCanBeRead();
    void aTickDuringACommandDoesNothing();
    void withNewsOfPressesAnIdleKeyboardIsNotRead();
    void switchedOffNoKeyIsLookedAt();

    void updatepositionRunsOncePerPress();
    void aDisabledItemDisablesItsKey();
    void togglesRunAsTheirMenuItemsRunThem();
    void displayCommandsRunTheStripsRoutines();
    void escapeShowsTheCurrentScreen();

private:
    // The folder is declared first and so is removed last, after the strip loaded from it is gone.
    // The desktop and keyboard pointers belong to the strip's parts and are good while it lives.
    struct Strip
    {
        QTemporaryDir folder;
        std::unique_ptr<ProgramHub> strip;
        platform::FakeDesktop *desktop = nullptr;
        platform::FakeKeyState *keyboard = nullptr;
        int beeps = 0;
        int delays = 0;
    };
    std::unique_ptr<Strip> loadStrip();
};

// Every row of the table becomes two tests, one for the function key with Shift and one for the
// letter with Shift and Alt. Both must lead to the same command.
void TestHotKeys::eachKeyRunsItsCommand_data()
{
    QTest::addColumn<bool>("functionkeyset");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Command>("command");
    const struct
    {
        const char *functionKey;
        const char *letter;
        Command command;
    } rows[] = {
        {"F1", "U", Command::UpdatePosition}, {"F2", "R", Command::RecalcHeading},
        {"F3", "H", Command::UpdateHeading},  {"F4", "P", Command::TogglePause},
        {"F5", "C", Command::TowerHere},      {"F6", "D", Command::TowerDest},
        {"F7", "A", Command::WhereAirports},  {"F8", "N", Command::WhereNonAirports},
        {"F9", "E", Command::WhereEither},    {"F10", "S", Command::ToggleOnScreen},
        {"F11", "B", Command::ShowMore},      {"F12", "T", Command::NextPage},
        {"Esc", "O", Command::ShowCurrent},
    };
    for (const auto &row : rows) {
        const QString function = QStringLiteral("Shift+") + QLatin1String(row.functionKey);
        const QString letter = QStringLiteral("Shift+Alt+") + QLatin1String(row.letter);
        QTest::newRow(qPrintable(function)) << true << function << row.command;
        QTest::newRow(qPrintable(letter)) << false << letter << row.command;
    }
}

void TestHotKeys::eachKeyRunsItsCommand()
{
    QFETCH(bool, functionkeyset);
    QFETCH(QString, keys);
    QFETCH(Command, command);
    RecordingKeys k;
    k.flags.functionkeyset = functionkeyset;
    press(*k.keyboard, keys);
    k.keys->timkeys_Timer();
    QCOMPARE(k.ran, QList<Command>{command});

    // The other set does not know the key.
    k.ran.clear();
    k.flags.functionkeyset = !functionkeyset;
    // Alt goes down so that the letter set's condition is met as well. Nothing may then run for
    // the one reason that the set lacks the key.
    k.keyboard->press({Key::Alt});
    k.keys->timkeys_Timer();
    QCOMPARE(k.ran, QList<Command>{});
}

void TestHotKeys::combinationsRunInTheSetsOrder_data()
{
    QTest::addColumn<bool>("functionkeyset");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<Command>>("commands");
    QTest::newRow("Alt does not matter to the function keys")
        << true << QStringLiteral("Shift+Alt+F1") << QList<Command>{Command::UpdatePosition};
    QTest::newRow("letters need Alt") << false << QStringLiteral("Shift+U") << QList<Command>{};
    QTest::newRow("nothing without Shift") << true << QStringLiteral("F1") << QList<Command>{};
    QTest::newRow("nothing without Shift, letters")
        << false << QStringLiteral("Alt+U") << QList<Command>{};
    // Where several keys are held, they are pressed in another order than the one expected, so the
    // result shows the order of the set and not that of the presses.
    QTest::newRow("two keys run both, in order")
        << true << QStringLiteral("Shift+F2+F1")
        << QList<Command>{Command::UpdatePosition, Command::RecalcHeading};
    QTest::newRow("function set: F4 is tested before F5")
        << true << QStringLiteral("Shift+F5+F4")
        << QList<Command>{Command::TogglePause, Command::TowerHere};
    // The same two commands as in the row above come the other way round here, because each set
    // has its own order of testing.
    QTest::newRow("letter set: C is tested before P")
        << false << QStringLiteral("Shift+Alt+P+C")
        << QList<Command>{Command::TowerHere, Command::TogglePause};
    QTest::newRow("letter set: O before B before T")
        << false << QStringLiteral("Shift+Alt+T+B+O")
        << QList<Command>{Command::ShowCurrent, Command::ShowMore, Command::NextPage};
    QTest::newRow("letters other than the thirteen do nothing")
        << false << QStringLiteral("Shift+Alt+Z+F+G") << QList<Command>{};
}

void TestHotKeys::combinationsRunInTheSetsOrder()
{
    QFETCH(bool, functionkeyset);
    QFETCH(QString, keys);
    QFETCH(QList<Command>, commands);
    RecordingKeys k;
    k.flags.functionkeyset = functionkeyset;
    press(*k.keyboard, keys);
    k.keys->timkeys_Timer();
    QCOMPARE(k.ran, commands);
}

// A command runs on the change from up to down as seen by two ticks. Keys are looked at on ticks
// alone, so each release below is followed by a tick before the next press. Without it the key
// would seem to have been held throughout.
void TestHotKeys::aHeldKeyRunsOncePerPress()
{
    RecordingKeys k;
    const auto ticks = [&k](int count) {
        for (int tick = 0; tick < count; ++tick)
            k.keys->timkeys_Timer();
    };
    press(*k.keyboard, QStringLiteral("Shift+F1"));
    ticks(3);
    QCOMPARE(k.ran, QList<Command>{Command::UpdatePosition});
    // One reading of the keyboard per tick.
    QCOMPARE(k.keyboard->readings, 3);

    // A second key goes down while the first is still held: only it runs.
    k.keyboard->press({Key::F2});
    ticks(2);
    QCOMPARE(k.ran, (QList<Command>{Command::UpdatePosition, Command::RecalcHeading}));

    // Let go and pressed again, a key runs again; so does one whose Shift was let go.
    k.ran.clear();
    k.keyboard->release({Key::F1});
    ticks(1);
    k.keyboard->press({Key::F1});
    ticks(2);
    QCOMPARE(k.ran, QList<Command>{Command::UpdatePosition});
    // F1 and F2 stay down while Shift is up, yet both count as let go. When Shift returns both run
    // again, which with the run before makes three.
    k.keyboard->release({Key::Shift});
    ticks(1);
    k.keyboard->press({Key::Shift});
    ticks(2);
    QCOMPARE(k.ran, (QList<Command>{Command::UpdatePosition, Command::UpdatePosition,
                                    Command::RecalcHeading}));

    // The letters count as let go when Alt is.
    k.ran.clear();
    k.keyboard->releaseAll();
    k.flags.functionkeyset = false;
    press(*k.keyboard, QStringLiteral("Shift+Alt+U"));
    ticks(2);
    // U itself is never released. Losing Alt is enough to make it count as a new press when Alt
    // returns, hence two runs.
    k.keyboard->release({Key::Alt});
    ticks(1);
    k.keyboard->press({Key::Alt});
    ticks(2);
    QCOMPARE(k.ran, (QList<Command>{Command::UpdatePosition, Command::UpdatePosition}));
}

// A timer does the polling, and it must run just where the keyboard can be read. Otherwise it
// would tick for nothing, and unavailableReason tells why it does not.
void TestHotKeys::pollsFromTheStartOnlyWhereKeysCanBeRead()
{
    RecordingKeys k;
    QVERIFY(k.keys->timkeys()->isActive());
    QCOMPARE(k.keys->timkeys()->interval(), HotKeys::PollIntervalMs);
    QCOMPARE(k.keys->timkeys()->objectName(), QStringLiteral("timkeys"));

    // The timer itself runs the tick.
    press(*k.keyboard, QStringLiteral("Shift+F2"));
    // No tick is called here. The wait lets the real timer fire.
    QTRY_VERIFY(!k.ran.isEmpty());
    QCOMPARE(k.ran.first(), Command::RecalcHeading);

    auto none = std::make_unique<platform::FakeKeyState>();
    none->setUnavailable(QStringLiteral("No keys here."));
    // This replaces the first keyboard, so k.keyboard must not be used from here on.
    k.keys->setKeyState(std::move(none));
    QVERIFY(!k.keys->available());
    QCOMPARE(k.keys->unavailableReason(), QStringLiteral("No keys here."));
    QVERIFY(!k.keys->timkeys()->isActive());
}

// A command that lets events run (a dialog it opens) must not see a second tick
// run commands under it.
void TestHotKeys::aTickDuringACommandDoesNothing()
{
    RecordingKeys k;
    int nested = 0;
    // The command calls the tick from within itself, as an event loop under a dialog would. If
    // that inner tick ran commands, the held keys would start this one again and nested would pass
    // 1.
    k.keys->setRunner(Command::UpdatePosition, {nullptr, [&] {
                                                    ++nested;
                                                    k.keys->timkeys_Timer();
                                                }});
    press(*k.keyboard, QStringLiteral("Shift+F1"));
    k.keys->timkeys_Timer();
    QCOMPARE(nested, 1);
    k.keyboard->release({Key::F1});
    k.keys->timkeys_Timer();
    k.keyboard->press({Key::F1});
    k.keys->timkeys_Timer();
    // The block must end with the command: after a release seen by a tick, the next press runs it
    // a second time.
    QCOMPARE(nested, 2);
}

// Where the desktop reports key presses, the keys are read from a press until
// Shift is up again, and not at all in between.
void TestHotKeys::withNewsOfPressesAnIdleKeyboardIsNotRead()
{
    RecordingKeys k(true);
    QVERIFY(k.keys->enabled());
    // One look at the start, then the timer rests.
    QTRY_VERIFY(!k.keys->timkeys()->isActive());
    QCOMPARE(k.keyboard->readings, 1);
    // With the timer at rest, letting events run must not lead to another reading.
    QCoreApplication::processEvents();
    QCOMPARE(k.keyboard->readings, 1);

    press(*k.keyboard, QStringLiteral("Shift+F1"));
    QTRY_VERIFY(!k.ran.isEmpty());
    QVERIFY(k.keys->timkeys()->isActive());
    // Held, it is read on the timer's ticks and runs no more.
    const int pressed = k.keyboard->readings;
    QTRY_VERIFY(k.keyboard->readings >= pressed + 3);
    QCOMPARE(k.ran, QList<Command>{Command::UpdatePosition});

    k.keyboard->releaseAll();
    // With Shift up there is nothing more to wait for, so the timer stops until the next press is
    // reported. The number of readings is taken after that, when it can no longer grow by itself.
    QTRY_VERIFY(!k.keys->timkeys()->isActive());
    const int ran = static_cast<int>(k.ran.size());
    const int readings = k.keyboard->readings;
    QCoreApplication::processEvents();
    QCOMPARE(k.keyboard->readings, readings);

    // A key other than Shift wakes the keys for one look only.
    press(*k.keyboard, QStringLiteral("F1"));
    QTRY_VERIFY(k.keyboard->readings > readings);
    QTRY_VERIFY(!k.keys->timkeys()->isActive());
    QCOMPARE(k.ran.size(), ran);
}

// Checked both with polling and with news of presses, since the two wake the reading in different
// ways.
void TestHotKeys::switchedOffNoKeyIsLookedAt()
{
    for (const bool news : {false, true}) {
        RecordingKeys k(news);
        // Switched off before any events have run, so even the one look made at the start must not
        // happen: the readings stay at 0.
        k.keys->setEnabled(false);
        QVERIFY(!k.keys->timkeys()->isActive());
        press(*k.keyboard, QStringLiteral("Shift+F1"));
        QCoreApplication::processEvents();
        QCOMPARE(k.keyboard->readings, 0);

        // Switched on, the keys held meanwhile count at once.
        k.keys->setEnabled(true);
        QTRY_VERIFY(!k.ran.isEmpty());
        QCOMPARE(k.ran.first(), Command::UpdatePosition);
        if (news) {
            // F1 is still down, but without Shift no command can run, and the timer goes to rest.
            k.keyboard->release({Key::Shift});
            QTRY_VERIFY(!k.keys->timkeys()->isActive());
        }
    }
}

// Returns null when the store or the strip cannot be set up. The QTest checks return from a
// function without a value, so they cannot be used in here, and the caller verifies the pointer
// instead.
std::unique_ptr<TestHotKeys::Strip> TestHotKeys::loadStrip()
{
    auto s = std::make_unique<Strip>();
    if (writeFixtureStore(s->folder.path()).isEmpty())
        return nullptr;
    auto desktop = std::make_unique<platform::FakeDesktop>();
    s->desktop = desktop.get();
    s->strip = std::make_unique<ProgramHub>(std::move(desktop));
    // The hooks hold the plain address. The unique_ptr is moved out on return, while the Strip it
    // owns stays in the same place.
    Strip *raw = s.get();
    s->strip->setHooks({[] { return 0.0F; }, [raw] { ++raw->beeps; }, [raw] { ++raw->delays; }});
    auto keyboard = std::make_unique<platform::FakeKeyState>();
    s->keyboard = keyboard.get();
    // Replaced before loading, so that the real keyboard has no part in the test. The timer is
    // stopped after this, because a keyboard that can be read sets it going.
    s->strip->hotkeys().setKeyState(std::move(keyboard));
    // Ticks come from the tests only.
    s->strip->hotkeys().timkeys()->stop();
    QString error;
    if (!s->strip->load(s->folder.path(), &error))
        return nullptr;
    // Loading may look for windows and delay, and the tests count from here.
    s->desktop->findCalls = 0;
    s->delays = 0;
    return s;
}

void TestHotKeys::updatepositionRunsOncePerPress()
{
    setMessageAnswerer([](const ShownMessage &) { return boxanswer::Ok; });
    auto s = loadStrip();
    QVERIFY(s);
    fommain &main = *s->strip->mainScreen();
    s->desktop->addWindow(QStringLiteral("FS98MAIN"), SimulatorWindow::mainWindowTitle());
    // Checked beforehand, so that the header found after the run is known to come from it.
    QVERIFY(main.panel(Departure).header->text() != EnRoute);

    // Watching the action and not the routine shows that the key goes by way of the menu item.
    QSignalSpy ran(s->strip->menu().mpopupdateposition, &QAction::triggered);
    press(*s->keyboard, QStringLiteral("Shift+F1"));
    for (int tick = 0; tick < 3; ++tick)
        s->strip->hotkeys().timkeys_Timer();
    QCOMPARE(ran.size(), 1);
    // The run looked for the simulator and read the aircraft into the departure.
    QCOMPARE(s->desktop->findCalls, 1);
    QCOMPARE(main.panel(Departure).header->text(), EnRoute);
    setMessageAnswerer({});
}

void TestHotKeys::aDisabledItemDisablesItsKey()
{
    auto s = loadStrip();
    QVERIFY(s);
    QAction *update = s->strip->menu().mpopupdate;
    QSignalSpy ran(update, &QAction::triggered);
    press(*s->keyboard, QStringLiteral("Shift+F3"));

    update->setEnabled(false);
    s->strip->hotkeys().timkeys_Timer();
    QCOMPARE(ran.size(), 0);

    // The press was spent on the disabled item; the next press runs it.
    update->setEnabled(true);
    s->strip->hotkeys().timkeys_Timer();
    QCOMPARE(ran.size(), 0);
    // The release needs a tick of its own to be noticed before the key goes down again.
    s->keyboard->release({Key::F3});
    s->strip->hotkeys().timkeys_Timer();
    s->keyboard->press({Key::F3});
    s->strip->hotkeys().timkeys_Timer();
    QCOMPARE(ran.size(), 1);

    // The gated commands of the strip itself stay gated too.
    s->keyboard->releaseAll();
    s->desktop->findCalls = 0;
    press(*s->keyboard, QStringLiteral("Shift+F1"));
    s->strip->menu().mpopupdateposition->setEnabled(false);
    // With the simulator's window present, the greyed item is the one thing left that can stop the
    // command.
    s->desktop->addWindow(QStringLiteral("FS98MAIN"), SimulatorWindow::mainWindowTitle());
    // The heading update above looked for the simulator's window; nothing more may.
    const int looks = s->desktop->findCalls;
    s->strip->hotkeys().timkeys_Timer();
    QCOMPARE(s->desktop->findCalls, looks);
}

void TestHotKeys::togglesRunAsTheirMenuItemsRunThem()
{
    auto s = loadStrip();
    QVERIFY(s);
    ProgramHub &strip = *s->strip;
    // Depends on whether the desktop has a notification area, so the checks compare with this and
    // not with a fixed state.
    const bool shownAtLoad = strip.isVisible();
    // Held over three ticks, then let go for one.
    const auto hold = [&](Key key) {
        s->keyboard->press({key});
        for (int tick = 0; tick < 3; ++tick)
            strip.hotkeys().timkeys_Timer();
        s->keyboard->release({key});
        strip.hotkeys().timkeys_Timer();
    };
    // Shift stays down for the whole test, and hold works just the key itself.
    s->keyboard->press({Key::Shift});

    hold(Key::F10);
    QCOMPARE(strip.isVisible(), !shownAtLoad);
    QCOMPARE(strip.menu().mpoponscreen->isChecked(), !shownAtLoad);
    // Three runs would also leave the strip the other way round. The single delay is what proves
    // that the held key toggled it once.
    QCOMPARE(s->delays, 1);
    hold(Key::F10);
    QCOMPARE(strip.isVisible(), shownAtLoad);
    QCOMPARE(strip.menu().mpoponscreen->isChecked(), shownAtLoad);

    hold(Key::F4);
    QVERIFY(strip.menu().mpoppause->isChecked());
    QCOMPARE(strip.cmdmove()->text(), QStringLiteral("P"));
    // Two beeps for one pause. Running on each of the three ticks would have given more.
    QCOMPARE(s->beeps, 2);
    QVERIFY(strip.flags().updatesuspended);
    // The next press un-pauses.
    hold(Key::F4);
    QVERIFY(!strip.menu().mpoppause->isChecked());
    QCOMPARE(strip.cmdmove()->text(), QStringLiteral("X"));
    QCOMPARE(s->beeps, 3);
    QVERIFY(!strip.flags().updatesuspended);
}

void TestHotKeys::displayCommandsRunTheStripsRoutines()
{
    auto s = loadStrip();
    QVERIFY(s);
    ProgramHub &strip = *s->strip;
    QCOMPARE(strip.cmddetails()->text(), QStringLiteral("More"));
    // The strip itself may be hidden at this point, which would make its children count as not
    // visible. isHidden looks at the page's own state, so it works either way.
    QVERIFY(!strip.picdetail(0)->isHidden());

    press(*s->keyboard, QStringLiteral("Shift+F11+F12"));
    strip.hotkeys().timkeys_Timer();
    QCOMPARE(strip.cmddetails()->text(), QStringLiteral("Less"));
    QVERIFY(strip.picdetail(0)->isHidden());
    QVERIFY(!strip.picdetail(1)->isHidden());
    // One delay from the details and one from the page change, both run by a single tick.
    QCOMPARE(s->delays, 2);

    // The same from the letters: B the details, T the pages.
    s->keyboard->releaseAll();
    // The other key set is chosen while no key is down, so B and T count as new presses.
    strip.flags().functionkeyset = false;
    press(*s->keyboard, QStringLiteral("Shift+Alt+B+T"));
    strip.hotkeys().timkeys_Timer();
    QCOMPARE(strip.cmddetails()->text(), QStringLiteral("More"));
    QVERIFY(!strip.picdetail(0)->isHidden());
}

void TestHotKeys::escapeShowsTheCurrentScreen()
{
    auto s = loadStrip();
    QVERIFY(s);
    ProgramHub &strip = *s->strip;
    // Hidden and with updating running, so that both checks below see a change made by the key.
    strip.mainScreen()->hide();
    strip.flags().updatesuspended = false;
    press(*s->keyboard, QStringLiteral("Shift+Esc"));
    strip.hotkeys().timkeys_Timer();
    QVERIFY(strip.mainScreen()->isVisible());
    QVERIFY(strip.flags().updatesuspended);
}

QTEST_MAIN(TestHotKeys)
#include "test_hotkeys.moc"
