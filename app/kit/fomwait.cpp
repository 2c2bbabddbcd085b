// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomwait.h"

#include "fomprogress.h"
#include "Twips.h"

#include <QLabel>

// Shows one fixed sentence in a frameless dialog that its label fills completely, for work that
// blocks the event loop.
fomwait::fomwait(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_lblwait(new QLabel(QStringLiteral("Proccessing request - Please wait..."), this))
{
    setObjectName(QStringLiteral("fomwait"));
    setFixedSize(twips(3864), twips(960));
    m_lblwait->setAlignment(Qt::AlignCenter);
    m_lblwait->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.2);
    m_lblwait->setFont(font);
    m_lblwait->setGeometry(twipsRect(0, 0, 3864, 960));
    // Comes last, as centring needs the size fixed above.
    placeTopmostCentred(this);
}

void fomwait::showWaiting()
{
    show();
    // Paints now instead of when the event loop next runs.
    repaint();
}
