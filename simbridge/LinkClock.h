// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time source of the link's waits, replaceable so that tests can make time
// pass without waiting on the wall clock.

#include "simbridge_global.h"

#include <QElapsedTimer>

class SIMBRIDGE_EXPORT LinkClock
{
public:
    virtual ~LinkClock() = default;
    // Milliseconds on a monotonic scale; only differences are meaningful.
    virtual qint64 nowMilliseconds() = 0;
};

class SIMBRIDGE_EXPORT SteadyLinkClock final : public LinkClock
{
public:
    SteadyLinkClock() { m_timer.start(); }
    qint64 nowMilliseconds() override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};
