// SPDX-License-Identifier: GPL-3.0-or-later
#include "StripHooks.h"

#include <QApplication>
#include <QTime>

#include <chrono>
#include <thread>

StripHooks StripHooks::system()
{
    StripHooks hooks;
    hooks.clock = [] {
        return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0F;
    };
    hooks.beep = [] { QApplication::beep(); };
    // A sleep rather than a busy loop: the same pause on every machine, and the
    // user interface is held still either way.
    hooks.delay = [] { std::this_thread::sleep_for(std::chrono::milliseconds(ShortPauseMs)); };
    return hooks;
}
