// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlHost.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char DesignMode[] = "navoriaDesignMode";

} // namespace

void ControlHost::setDesignMode(QWidget *form, bool editing)
{
    form->setProperty(DesignMode, editing);
}

bool ControlHost::isRunning(const QWidget *control)
{
    return !control->window()->property(DesignMode).toBool();
}
