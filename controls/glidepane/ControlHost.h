// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a control knows of its host form: whether it is running or being edited (a flag
// the host sets; a form that never sets it is running), and which widgets are its own.

#include "GlidepaneExport.h"

class QWidget;

namespace uictl {

class GLIDEPANE_EXPORT ControlHost
{
public:
    // Marks the form (a top-level window) as being edited (true) or running (false).
    static void setDesignMode(QWidget *form, bool editing);
    // True unless the control's form has been marked as being edited.
    static bool isRunning(const QWidget *control);

    // A control's own parts (the frame's scroll bar, the switch's button and picture)
    // are not controls of the form: a host walking its form's widgets skips them.
    static void markInnerPart(QWidget *part);
    static bool isInnerPart(const QWidget *widget);
};

} // namespace uictl
