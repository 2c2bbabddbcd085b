// SPDX-License-Identifier: GPL-3.0-or-later
#include "HotKeys.h"

#include "fomlonglatcall.h"
#include "kit/ProgramFlags.h"
#include "StripMenu.h"

#include <QAction>
#include <QSocketNotifier>
#include <QTimer>

using platform::functionKey;
using platform::Key;
using platform::letterKey;

const HotKeys::KeySet &HotKeys::functionKeys()
{
    static const KeySet set{{
        {functionKey(1), Command::UpdatePosition},
        {functionKey(2), Command::RecalcHeading},
        {functionKey(3), Command::UpdateHeading},
        {functionKey(4), Command::TogglePause},
        {functionKey(5), Command::TowerHere},
        {functionKey(6), Command::TowerDest},
        {functionKey(7), Command::WhereAirports},
        {functionKey(8), Command::WhereNonAirports},
        {functionKey(9), Command::WhereEither},
        {functionKey(10), Command::ToggleOnScreen},
        {functionKey(11), Command::ShowMore},
        {functionKey(12), Command::NextPage},
        {Key::Escape, Command::ShowCurrent},
    }};
    return set;
}

const HotKeys::KeySet &HotKeys::letterKeys()
{
    static const KeySet set{{
        {letterKey('U'), Command::UpdatePosition},
        {letterKey('R'), Command::RecalcHeading},
        {letterKey('H'), Command::UpdateHeading},
        {letterKey('C'), Command::TowerHere},
        {letterKey('D'), Command::TowerDest},
        {letterKey('A'), Command::WhereAirports},
        {letterKey('N'), Command::WhereNonAirports},
        {letterKey('E'), Command::WhereEither},
        {letterKey('S'), Command::ToggleOnScreen},
        {letterKey('P'), Command::TogglePause},
        {letterKey('O'), Command::ShowCurrent},
        {letterKey('B'), Command::ShowMore},
        {letterKey('T'), Command::NextPage},
    }};
    return set;
}

HotKeys::HotKeys(ProgramFlags &flags, std::unique_ptr<platform::KeyState> keys,
                 QObject *timerParent)
    : QObject(timerParent)
    , m_flags(flags)
    , m_timkeys(new QTimer(timerParent ? timerParent : this))
{
    m_timkeys->setObjectName(QStringLiteral("timkeys"));
    m_timkeys->setInterval(PollIntervalMs);
    connect(m_timkeys, &QTimer::timeout, this, &HotKeys::timkeys_Timer);
    setKeyState(std::move(keys));
}

HotKeys::~HotKeys() = default;

HotKeys *HotKeys::forStrip(fomlonglatcall &strip, ProgramFlags &flags,
                           std::unique_ptr<platform::KeyState> keys, QObject *timerParent)
{
    auto *hotkeys = new HotKeys(flags, std::move(keys), timerParent);
    const StripMenu &m = strip.menu();
    const std::pair<Command, QAction *> items[] = {
        {Command::UpdatePosition, m.mpopupdateposition},
        {Command::RecalcHeading, m.mpoprecalc},
        {Command::UpdateHeading, m.mpopupdate},
        {Command::TogglePause, m.mpoppause},
        {Command::TowerHere, m.mpopctowerc},
        {Command::TowerDest, m.mpopctowerd},
        {Command::WhereAirports, m.mpopwherea},
        {Command::WhereNonAirports, m.mpopwheren},
        {Command::WhereEither, m.mpopwhereb},
        {Command::ToggleOnScreen, m.mpoponscreen},
        {Command::ShowCurrent, m.mpopshowmain},
    };
    for (const auto &[command, item] : items)
        hotkeys->setRunner(command, {item, {}});
    hotkeys->setRunner(Command::ShowMore, {nullptr, [&strip] { strip.showmore(); }});
    hotkeys->setRunner(Command::NextPage, {nullptr, [&strip] { strip.nextpage(); }});
    return hotkeys;
}

void HotKeys::setRunner(Command command, Runner runner)
{
    m_runners[static_cast<size_t>(command)] = std::move(runner);
}

void HotKeys::setKeyState(std::unique_ptr<platform::KeyState> keys)
{
    delete m_news;
    m_news = nullptr;
    m_keys = std::move(keys);
    if (m_keys->changeDescriptor() >= 0) {
        m_news = new QSocketNotifier(m_keys->changeDescriptor(), QSocketNotifier::Read, this);
        connect(m_news, &QSocketNotifier::activated, this, &HotKeys::keyNews);
    }
    m_enabled = m_keys->available();
    follow();
}

void HotKeys::setEnabled(bool on)
{
    m_enabled = on && m_keys->available();
    // Switched on, keys held meanwhile count as pressed now.
    m_ran = {};
    follow();
}

// Off, nothing runs. On, the timer runs; with news of key presses it stops
// itself once Shift is up, and the news starts it again.
void HotKeys::follow()
{
    if (m_news)
        m_news->setEnabled(m_enabled);
    if (m_enabled)
        m_timkeys->start();
    else
        m_timkeys->stop();
}

// A key changed somewhere on the desktop: the keys are looked at now, so that a
// press shorter than a tick still counts, and a resting timer looks at them
// every tick after, until Shift is up. A key held down runs its command once
// whatever the number of looks, so news (key repeats included) adds no runs.
void HotKeys::keyNews()
{
    if (!m_keys->takeChanges() || !m_enabled)
        return;
    if (!m_timkeys->isActive())
        m_timkeys->start();
    timkeys_Timer();
}

void HotKeys::timkeys_Timer()
{
    if (m_running)
        return;
    const platform::DownKeys keys = m_keys->downKeys();
    // Taking the news after the reading empties the queue, and news that arrived
    // with the reading keeps the timer going for one more look.
    const bool changed = m_news && m_keys->takeChanges();
    if (!keys.isDown(Key::Shift)) {
        m_ran = {};
        if (m_news && !changed)
            m_timkeys->stop();
        return;
    }
    // Only the letters need Alt; the function keys act whether or not it is down.
    if (!m_flags.functionkeyset && !keys.isDown(Key::Alt)) {
        m_ran = {};
        return;
    }
    m_running = true;
    for (const Binding &binding : m_flags.functionkeyset ? functionKeys() : letterKeys()) {
        // A command runs when its key goes down, and not again until it is let go:
        // a toggle held a little long must not toggle back.
        const bool down = keys.isDown(binding.key);
        const bool ran = m_ran.isDown(binding.key);
        m_ran.set(binding.key, down);
        if (down && !ran)
            run(binding.command);
    }
    m_running = false;
}

void HotKeys::run(Command command)
{
    const Runner &runner = m_runners[static_cast<size_t>(command)];
    if (runner.item) {
        if (runner.item->isEnabled())
            runner.item->trigger();
    } else if (runner.routine) {
        runner.routine();
    }
}
