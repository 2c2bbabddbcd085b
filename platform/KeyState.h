// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The physical state of the keyboard, read globally: which keys are held down
// right now, whichever program has the focus. Navoria polls it for its hot keys.

#include <QString>

#include <bitset>
#include <memory>

namespace platform {

// The keys the hot keys use. Shift and Alt stand for either key of the pair.
enum class Key : unsigned char
{
    Shift,
    Alt,
    Escape,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};
inline constexpr int KeyCount = static_cast<int>(Key::Z) + 1;

// The function key F1 to F12 by number, the letter by character.
constexpr Key functionKey(int number)
{
    return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
}
constexpr Key letterKey(char letter)
{
    return static_cast<Key>(static_cast<int>(Key::A) + (letter - 'A'));
}

// One reading of the keyboard.
class DownKeys
{
public:
    bool isDown(Key key) const { return m_down.test(static_cast<size_t>(key)); }
    void set(Key key, bool down = true) { m_down.set(static_cast<size_t>(key), down); }
    bool none() const { return m_down.none(); }
    bool operator==(const DownKeys &) const = default;

private:
    std::bitset<KeyCount> m_down;
};

class KeyState
{
public:
    virtual ~KeyState() = default;

    // False where the desktop does not let a program see keys pressed in other
    // programs' windows; every reading is then empty.
    virtual bool available() const = 0;
    // A sentence for the user on why the keys cannot be read; empty when they can.
    virtual QString unavailableReason() const = 0;
    // The keys held down now. One reading costs one question to the desktop.
    virtual DownKeys downKeys() = 0;

    // News of key presses without reading the keyboard, where the desktop gives it:
    // a file descriptor that turns readable whenever a key is pressed or released
    // anywhere on the desktop, or -1 where there is no such news and the keyboard
    // must be read on every tick.
    virtual int changeDescriptor() const { return -1; }
    // Takes the news waiting on the descriptor; true when a key changed.
    virtual bool takeChanges() { return false; }
};

// Where no global key state exists: says so and reports no key down.
class NoKeyState : public KeyState
{
public:
    explicit NoKeyState(QString reason)
        : m_reason(std::move(reason))
    {}
    bool available() const override { return false; }
    QString unavailableReason() const override { return m_reason; }
    DownKeys downKeys() override { return {}; }

private:
    QString m_reason;
};

} // namespace platform
