// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The global hot keys: the strip's timer timkeys polls the keyboard and runs the
// strip's command of a key combination once each time it is pressed, whichever
// program has the focus. Two key sets: Shift with F1-F12 or Esc, and Shift and
// Alt with a letter.

#include "KeyState.h"
#include "seams/HotKeySwitch.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QSocketNotifier;
class QTimer;
class fomlonglatcall;
struct ProgramFlags;

class HotKeys : public QObject, public HotKeySwitch
{
    Q_OBJECT

public:
    // The strip's thirteen commands, as the keys know them.
    enum class Command
    {
        UpdatePosition,
        RecalcHeading,
        UpdateHeading,
        TogglePause,
        TowerHere,
        TowerDest,
        WhereAirports,
        WhereNonAirports,
        WhereEither,
        ToggleOnScreen,
        ShowMore,
        NextPage,
        ShowCurrent,
    };
    static constexpr int CommandCount = static_cast<int>(Command::ShowCurrent) + 1;

    // One key of a set and the command it runs; a set is tested in table order.
    struct Binding
    {
        platform::Key key;
        Command command;
    };
    using KeySet = std::array<Binding, CommandCount>;
    // "Shift+key": F1 to F12 and Esc.
    static const KeySet &functionKeys();
    // "Shift+ALT+key": letters.
    static const KeySet &letterKeys();

    // How a command runs: a command of the popup menu runs by triggering its item,
    // exactly as a click on it does, and only while the item is enabled; the
    // strip's two display commands without an item run their routine.
    struct Runner
    {
        QAction *item = nullptr;
        std::function<void()> routine;
    };

    // About sixty readings a second, the rate of the desktop timer the keys were
    // first made for: a press is seen at once, and the poll stays cheap. A tick of
    // the timer is one reading of the keyboard.
    static constexpr int PollIntervalMs = 16;

    // timkeys is created on timerParent. The keys are switched on from the start
    // when they can be read; where they cannot, they stay off. Where the keyboard
    // gives news of key presses, timkeys ticks only from a press until Shift is up
    // again, so an idle keyboard costs nothing; elsewhere it ticks all the time
    // the keys are on.
    HotKeys(ProgramFlags &flags, std::unique_ptr<platform::KeyState> keys, QObject *timerParent);
    ~HotKeys() override;

    // The strip's keys: each command of the popup menu runs through its item, and
    // showmore and nextpage through the strip's routines.
    static HotKeys *forStrip(fomlonglatcall &strip, ProgramFlags &flags,
                             std::unique_ptr<platform::KeyState> keys, QObject *timerParent);

    void setRunner(Command command, Runner runner);
    // Replaces the keyboard (tests); the timer follows its availability.
    void setKeyState(std::unique_ptr<platform::KeyState> keys);

    // The switch "Use access keys": off, no key is looked at.
    void setEnabled(bool on) override;
    bool enabled() const { return m_enabled; }

    QTimer *timkeys() const { return m_timkeys; }
    // Whether the keyboard gives news of presses, so that an idle keyboard is not read.
    bool wakesOnKeys() const { return m_news != nullptr; }
    bool available() const override { return m_keys->available(); }
    QString unavailableReason() const override { return m_keys->unavailableReason(); }

    // One tick: reads the keyboard once and runs the command of every key of the
    // active set that has gone down with its modifiers since the last reading, in
    // the set's order. A key still held from before runs nothing: a command runs
    // once per press. A command runs to its end, dialogs it opens included,
    // before the next tick reads the keys: ticks that arrive meanwhile do nothing.
    void timkeys_Timer();

private:
    void run(Command command);
    void keyNews();
    void follow();

    ProgramFlags &m_flags;
    std::unique_ptr<platform::KeyState> m_keys;
    QTimer *m_timkeys;
    QSocketNotifier *m_news = nullptr;
    bool m_enabled = false;
    std::array<Runner, CommandCount> m_runners;
    bool m_running = false;
    // The keys whose command has run and that have not been let go since, their
    // modifiers included.
    platform::DownKeys m_ran;
};
