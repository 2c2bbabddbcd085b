// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time source of the link's waits, replaceable so that tests can make time
// pass without waiting on the wall clock.

#include "simbridge_global.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

class SIMBRIDGE_EXPORT LinkClock
{
public:
    virtual ~LinkClock() = default;
    // Milliseconds on a monotonic scale; only differences are meaningful.
    virtual qint64 nowMilliseconds() = 0;
    // Waits between two failed attempts, so that a retry never spins.
    virtual void pause(qint64 milliseconds) = 0;
};

class SIMBRIDGE_EXPORT SteadyLinkClock final : public LinkClock
{
public:
    SteadyLinkClock() { m_timer.start(); }
    qint64 nowMilliseconds() override { return m_timer.elapsed(); }
    void pause(qint64 milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    QElapsedTimer m_timer;
};
