// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a control's form is running or being edited in a designer: a flag the host
// sets on its form; a form that never sets it is running.

#include "GlidepaneExport.h"

class QWidget;

class GLIDEPANE_EXPORT ControlHost
{
public:
    // Marks the form (a top-level window) as being edited (true) or running (false).
    static void setDesignMode(QWidget *form, bool editing);
    // True unless the control's form has been marked as being edited.
    static bool isRunning(const QWidget *control);
};
