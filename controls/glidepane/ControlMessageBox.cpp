// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlMessageBox.h"

#include <QMessageBox>

namespace uictl {

namespace {

// Shows boxes described by a style number and gives back an answer number. A call to show goes to
// the replacement function if one is set, otherwise to standard, which splits the style into icon,
// buttons and default button and translates the button pressed. The replacement sits in a static
// local, so every caller shares the same one.
ControlMessageBox::Function &replacementBox()
{
    static ControlMessageBox::Function function;
    return function;
}

QMessageBox::Icon iconOf(int style)
{
    // The mask keeps only the icon bits: style 4 + 32 + 256 = 292 leaves 32 here, the question
    // icon, and 4 for the buttons.
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(int style)
{
    switch (style & 0x7) {
    case 1:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case 3:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

// The button that style 256 makes the default: the second of the set.
QMessageBox::StandardButton secondOf(int style)
{
    switch (style & 0x7) {
    case 1:
        return QMessageBox::Cancel;
    case 3:
    case 4:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return ControlMessageBox::Cancel;
    case QMessageBox::Yes:
        return ControlMessageBox::Yes;
    case QMessageBox::No:
        return ControlMessageBox::No;
    default:
        return ControlMessageBox::Ok;
    }
}

} // namespace

int ControlMessageBox::standard(QWidget *owner, const QString &text, int style,
                                const QString &title)
{
    // The texts break their lines with carriage returns, which a label does not show.
    QString shown = text;
    // The pairs must go first; otherwise each \r\n would turn into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconOf(style), title, shown, buttonsOf(style), owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (style & 0x100)
        box.setDefaultButton(secondOf(style));
    return answerOf(box.exec());
}

void ControlMessageBox::setFunction(Function function)
{
    replacementBox() = std::move(function);
}

int ControlMessageBox::show(QWidget *owner, const QString &text, int style, const QString &title)
{
    // standard never looks at the replacement, so a replacement can call it without ending up here
    // again.
    if (replacementBox())
        return replacementBox()(owner, text, style, title);
    return standard(owner, text, style, title);
}

} // namespace uictl
