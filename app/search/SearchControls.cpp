// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchControls.h"

#include "kit/Controls.h"
#include "kit/fomwait.h"
#include "kit/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

// Helpers that colour, place and guard the widgets of the searches: a back colour is written to
// and read from a control's palette, boxes and headings are made and handed to the placing
// functions, and WaitScope ties a wait dialog to a block of code. The Button role paints buttons
// and the Window role labels, so both are set alike and backColour() reads the Button one.
void setBackColour(QWidget *control, const QColor &colour)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::Button, colour);
    colours.setColor(QPalette::Window, colour);
    control->setPalette(colours);
    control->setAutoFillBackground(true);
}

QColor backColour(const QWidget *control)
{
    return control->palette().color(QPalette::Button);
}

WaitScope::WaitScope(QWidget *owner)
    : m_wait(new fomwait(owner))
{
    // Closing also deletes the dialog, after which the QPointer is null, so the destructor's
    // close() following an early one never reaches a deleted object.
    m_wait->setAttribute(Qt::WA_DeleteOnClose);
    m_wait->showWaiting();
}

WaitScope::~WaitScope()
{
    close();
}

void WaitScope::close()
{
    if (m_wait)
        m_wait->close();
}

QCheckBox *placeCheck(QWidget *parent, const QString &name, const QString &caption, double left,
                      double top, double width, double height)
{
    return placeControl(new QCheckBox(caption, parent), name, left, top, width, height);
}

QGroupBox *placeGroup(QWidget *parent, const QString &name, const QString &title, double left,
                      double top, double width, double height)
{
    return placeControl(new QGroupBox(title, parent), name, left, top, width, height);
}

QWidget *placeHeading(QWidget *parent, const QString &name, const QString &text, double left,
                      double top, double width, double height)
{
    QLabel *heading = placeLabel(parent, name, text, left, top, width, height);
    heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}
