// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keyboard for tests: keys are pressed and released by the test, and every
// reading is counted. With news on, each press and release is announced on a
// pipe, as a desktop that reports key events does.

#include "KeyState.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

namespace platform {

class FakeKeyState : public KeyState
{
public:
    FakeKeyState() = default;
    FakeKeyState(const FakeKeyState &) = delete;
    FakeKeyState &operator=(const FakeKeyState &) = delete;
    ~FakeKeyState() override
    {
        for (int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }

    void press(std::initializer_list<Key> keys) { change(keys, true); }
    void release(std::initializer_list<Key> keys) { change(keys, false); }
    void releaseAll()
    {
        m_down = {};
        announce();
    }
    void setUnavailable(const QString &reason) { m_reason = reason; }
    // Announces changes from now on; call before handing the keyboard over.
    bool enableNews()
    {
        if (::pipe(m_pipe) != 0)
            return false;
        return ::fcntl(m_pipe[0], F_SETFL, O_NONBLOCK) == 0;
    }

    bool available() const override { return m_reason.isEmpty(); }
    QString unavailableReason() const override { return m_reason; }
    DownKeys downKeys() override
    {
        ++readings;
        return available() ? m_down : DownKeys{};
    }
    int changeDescriptor() const override { return m_pipe[0]; }
    bool takeChanges() override
    {
        bool changed = false;
        char byte = 0;
        while (m_pipe[0] >= 0 && ::read(m_pipe[0], &byte, 1) == 1)
            changed = true;
        return changed;
    }

    int readings = 0;

private:
    void change(std::initializer_list<Key> keys, bool down)
    {
        for (Key key : keys)
            m_down.set(key, down);
        announce();
    }
    void announce()
    {
        const char byte = 1;
        if (m_pipe[1] >= 0)
            (void)!::write(m_pipe[1], &byte, 1);
    }

    DownKeys m_down;
    QString m_reason;
    int m_pipe[2] = {-1, -1};
};

} // namespace platform
