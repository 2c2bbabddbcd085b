// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the controls tell the user something: a replaceable message function, so a
// host can route the boxes through its own and tests can answer them.

#include "GlidepaneExport.h"

#include <QString>

#include <functional>

class QWidget;

namespace uictl {

class GLIDEPANE_EXPORT ControlMessageBox
{
public:
    // Styles as the program's message boxes use them: buttons in the low bits (0 OK,
    // 1 OK and Cancel, 3 Yes No Cancel, 4 Yes No) plus the icon (16 critical,
    // 32 question, 48 exclamation, 64 information), plus 256 to make the second
    // button the default.
    enum Style
    {
        OkOnly = 0,
        Critical = 16,
        Information = 64
    };
    // Answers: 1 OK, 2 Cancel, 6 Yes, 7 No.
    enum Answer
    {
        Ok = 1,
        Cancel = 2,
        Yes = 6,
        No = 7
    };

    using Function =
        std::function<int(QWidget *owner, const QString &text, int style, const QString &title)>;

    // An empty function restores the standard message box.
    static void setFunction(Function function);
    static int show(QWidget *owner, const QString &text, int style, const QString &title);
    // The standard message box itself, modal and above other windows, whatever
    // function is set; a host whose own message function shows boxes calls this.
    static int standard(QWidget *owner, const QString &text, int style, const QString &title);
};

} // namespace uictl
