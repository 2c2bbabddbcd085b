// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomprogress.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

// Centres small dialogs above other windows and builds the progress dialog that long work drives
// through its range, value and show methods. A dialog must have its final size before it is
// placed, since centring uses its width and height. Each value is measured against the range set
// at that moment to decide whether the bar moves.
void placeTopmostCentred(QWidget *dialog)
{
    // Changing a window flag hides a window that is already visible, so placing comes before
    // showing.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    dialog->move(area.center().x() - dialog->width() / 2, area.center().y() - dialog->height() / 2);
}

fomprogress::fomprogress(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_lblprogress(new QLabel(QStringLiteral("Initialising the database - Please wait.."), this))
    , m_prgbar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("fomprogress"));
    setFixedSize(twips(3852), twips(1116));
    setCursor(Qt::ArrowCursor);

    m_lblprogress->setObjectName(QStringLiteral("lblprogress"));
    m_lblprogress->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.2);
    m_lblprogress->setFont(font);
    m_lblprogress->setGeometry(twipsRect(120, 120, 3612, 300));

    m_prgbar->setObjectName(QStringLiteral("prgbar"));
    m_prgbar->setTextVisible(false);
    m_prgbar->setGeometry(twipsRect(120, 540, 3612, 330));

    placeTopmostCentred(this);
}

void fomprogress::setProgressRange(int maximum)
{
    m_prgbar->setRange(0, maximum);
}

void fomprogress::setProgressValue(int value)
{
    // The bar is a few hundred pixels wide and a load reports every row: it
    // moves (and repaints) only when its filled part would grow or shrink, and
    // at both ends.
    const qint64 low = m_prgbar->minimum();
    const qint64 span = m_prgbar->maximum() - low;
    const qint64 pixels = std::max(1, m_prgbar->width());
    // At the design width of 240 pixels and a range of 0 to 100001, rows 1 to 416 fill no pixel
    // and row 417 fills the first. The product is taken in 64 bits because rows times pixels can
    // exceed an int. An empty range counts as nothing filled.
    const auto filled = [&](qint64 at) { return span > 0 ? (at - low) * pixels / span : 0; };
    const bool end = value <= m_prgbar->minimum() || value >= m_prgbar->maximum();
    // A bar that has had no value yet sits below its minimum, so the first value is set even if it
    // fills no new pixel.
    if (end || m_prgbar->value() < m_prgbar->minimum() ||
        filled(value) != filled(m_prgbar->value()))
        m_prgbar->setValue(value);
}

void fomprogress::showProgress()
{
    show();
    repaint();
}
