// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through messagebox(), so that tests can
// answer it instead of a person.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Styles: an icon plus a set of buttons, added together.
namespace boxstyle {
inline constexpr int OkOnly = 0;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// The second button (No of Yes and No) is the one Enter presses.
inline constexpr int SecondDefault = 256;
} // namespace boxstyle

// The button a box was closed with.
namespace boxanswer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace boxanswer

// Shows a modal box owned by owner and returns the button pressed.
int messagebox(QWidget *owner, const QString &text, int style, const QString &title);

// What a test sees of a box it answered.
struct ShownMessage
{
    QString text;
    int style = 0;
    QString title;
};

// While an answerer is set, messagebox() hands every box to it and shows nothing.
using MessageAnswerer = std::function<int(const ShownMessage &)>;
void setMessageAnswerer(MessageAnswerer answerer);
