// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlHost.h"

#include <QVariant>
#include <QWidget>

namespace uictl {

namespace {

// Both marks are dynamic properties stored on the widgets themselves, so a widget that never got
// one reads as false.
constexpr char DesignMode[] = "navoriaDesignMode";
constexpr char InnerPart[] = "navoriaInnerPart";

} // namespace

void ControlHost::setDesignMode(QWidget *form, bool editing)
{
    form->setProperty(DesignMode, editing);
}

bool ControlHost::isRunning(const QWidget *control)
{
    return !control->window()->property(DesignMode).toBool();
}

void ControlHost::markInnerPart(QWidget *part)
{
    part->setProperty(InnerPart, true);
}

bool ControlHost::isInnerPart(const QWidget *widget)
{
    // The walk starts at the widget itself and ends before the top-level window, so a mark on the
    // form does not count.
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(InnerPart).toBool())
            return true;
    }
    return false;
}

} // namespace uictl
