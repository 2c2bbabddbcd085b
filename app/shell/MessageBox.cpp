// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include <QMessageBox>

namespace {

// Shows a message in a modal box, or hands it to an installed answerer in place of the box, and
// returns a boxanswer value either way. One function object, shared by the whole process and
// reached through answerer(), decides the path on each call; setMessageAnswerer replaces it, and
// an empty one brings the real box back.
MessageAnswerer &answerer()
{
    static MessageAnswerer instance;
    return instance;
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case boxstyle::Critical:
        return QMessageBox::Critical;
    case boxstyle::Question:
        return QMessageBox::Question;
    case boxstyle::Exclamation:
        return QMessageBox::Warning;
    case boxstyle::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(int style)
{
    // The low three bits choose the buttons and the 0x70 bits the icon, so one style carries both;
    // an unlisted button value gives a lone OK.
    switch (style & 0x7) {
    case boxstyle::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case boxstyle::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return boxanswer::Yes;
    case QMessageBox::No:
        return boxanswer::No;
    case QMessageBox::Cancel:
        return boxanswer::Cancel;
    default:
        return boxanswer::Ok;
    }
}

} // namespace

int messagebox(QWidget *owner, const QString &text, int style, const QString &title)
{
    if (answerer())
        return answerer()(ShownMessage{text, style, title});
    QMessageBox box(iconOf(style), title, text, buttonsOf(style), owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return answerOf(static_cast<QMessageBox::StandardButton>(box.exec()));
}

void setMessageAnswerer(MessageAnswerer answerer_)
{
    answerer() = std::move(answerer_);
}
