// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keyboard for tests: keys are pressed and released by the test, and every
// reading is counted.

#include "KeyState.h"

#include <initializer_list>

namespace platform {

class FakeKeyState : public KeyState
{
public:
    void press(std::initializer_list<Key> keys)
    {
        for (Key key : keys)
            m_down.set(key, true);
    }
    void release(std::initializer_list<Key> keys)
    {
        for (Key key : keys)
            m_down.set(key, false);
    }
    void releaseAll() { m_down = {}; }
    void setUnavailable(const QString &reason) { m_reason = reason; }

    bool available() const override { return m_reason.isEmpty(); }
    QString unavailableReason() const override { return m_reason; }
    DownKeys downKeys() override
    {
        ++readings;
        return available() ? m_down : DownKeys{};
    }

    int readings = 0;

private:
    DownKeys m_down;
    QString m_reason;
};

} // namespace platform
