// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The global hot keys as the switch that turns them on and off sees them.

#include <QString>

class HotKeySwitch
{
public:
    virtual ~HotKeySwitch() = default;

    // Whether the keyboard can be read at all, and if not, a sentence saying why.
    virtual bool available() const = 0;
    virtual QString unavailableReason() const = 0;
    // "Use access keys": off, no key is looked at.
    virtual void setEnabled(bool on) = 0;
};
