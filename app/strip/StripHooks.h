// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the heading strip takes from outside itself that tests must control: the
// time of day, the beep and the short blocking pause between commands.

#include <functional>

struct StripHooks
{
    // Seconds since midnight, single precision, as the rapid-movement check reads it.
    std::function<float()> clock;
    std::function<void()> beep;
    // The short blocking pause that ends the toggle commands and parts the pause
    // command's two beeps; no events are processed during it.
    std::function<void()> delay;

    // The system clock, the desktop's beep and a pause of ShortPauseMs.
    static StripHooks system();
    static constexpr int ShortPauseMs = 60;
};
