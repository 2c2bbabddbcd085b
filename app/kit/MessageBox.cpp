// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include "glidepane/ControlMessageBox.h"

namespace {

// Sends a message box to the function kept here when one is set, otherwise to the real dialog;
// setting an empty function brings the dialog back.
MessageAnswerer &answerer()
{
    static MessageAnswerer instance;
    return instance;
}

} // namespace

int messagebox(QWidget *owner, const QString &text, int style, const QString &title)
{
    if (answerer())
        return answerer()(ShownMessage{text, style, title});
    return uictl::ControlMessageBox::standard(owner, text, style, title);
}

void setMessageAnswerer(MessageAnswerer answerer_)
{
    answerer() = std::move(answerer_);
}
