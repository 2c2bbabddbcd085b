// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomwhere.h"

#include "kit/Controls.h"
#include "kit/fomprogress.h"
#include "kit/Twips.h"
#include "nav/Coordinates.h"
#include "SearchControls.h"
#include "SimbridgeControl.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// A small stay-on-top dialog that names the place nearest to the aircraft and can make it the
// destination. whereami() reads the simulator's position, scans the cache, fills two coloured
// sentences and remembers the area and name; the second button then acts on what was remembered,
// not on a new position. Either button hides the dialog and ends in resume(), which releases the
// simulator's pause.
QLabel *sentence(QWidget *parent, const QString &name, double left, double top, double width,
                 double height)
{
    QLabel *label = placeValueLabel(parent, name, left, top, width, height);
    // A long name and area take a second line rather than being cut.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.2);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// link must not be null and must outlive the dialog, since whereami() and resume() call it
// directly; flightsim may be empty.
fomwhere::fomwhere(SearchView view, SimbridgeControl *link, std::function<void()> flightsim,
                   QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_view(std::move(view))
    , m_link(link)
    , m_flightsim(std::move(flightsim))
{
    setObjectName(QStringLiteral("fomwhere"));
    setFixedSize(twips(6492), twips(2364));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.8);
    setFont(font);
    QFrame *frame = placePanel(this, QStringLiteral("picwhere"), 0, 0, 6492, 2364);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);

    m_lblwheredist =
        sentence(this, QStringLiteral("lblwheredist"), (6492 - 3036) / 2.0, 120, 3036, 390);
    m_lblwherelocation =
        sentence(this, QStringLiteral("lblwherelocation"), (6492 - 6108) / 2.0, 600, 6108, 660);

    // Two key rows 330 twips apart, at 1500 and 1830: index 0 shows the airport colour, index 1
    // the other.
    const double keyTop = 1500;
    for (int i = 0; i < 2; ++i) {
        QLabel *box = placeLabel(this, indexedName("shpwherekey", i), QString(), 300,
                                 keyTop + 330 * i, 240, 240);
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        setBackColour(box, placeColour(i == 0));
        placeLabel(this, indexedName("lblwherekey", i),
                   i == 0 ? QStringLiteral("= Airport locations")
                          : QStringLiteral("= Non-airport locations"),
                   600, keyTop + 330 * i, 2400, 240);
    }
    struct Button
    {
        const char *tip;
        QStyle::StandardPixmap icon;
        double left;
    };
    const Button buttons[] = {
        {"Remove this dialog box", QStyle::SP_DialogCloseButton, 5640},
        {"Make this location the current destination place", QStyle::SP_ArrowDown, 4920},
    };
    // The position in this array is the index cmdwhereami_Click() acts on, so reordering the
    // entries would swap their actions.
    for (int i = 0; i < 2; ++i) {
        const Button &b = buttons[i];
        QPushButton *button = placeButton(this, indexedName("cmdwhereami", i), QString(),
                                          QString::fromLatin1(b.tip), b.left, 1380, 600, 600);
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(twips(400), twips(400)));
        m_cmdwhereami[static_cast<size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { cmdwhereami_Click(i); });
    }
    placeTopmostCentred(this);
}

bool fomwhere::whereami(WhereKind kind)
{
    // The cache keeps its angles as degrees over 57.3, so the position is divided the same way
    // before the two are compared.
    const double lon0 = m_link->FS98PlaneLongitude() / DegreesPerRadian573;
    const double lat0 = m_link->FS98PlaneLatitude() / DegreesPerRadian573;
    const std::optional<WherePlace> found = nearestPlace(*m_view.cache, lon0, lat0, kind);
    // With no place of the kind the dialog is not shown and the last report stays as it was.
    if (!found)
        return false;
    const CachedLocation &place = *found->place;
    for (QLabel *label : {m_lblwheredist, m_lblwherelocation})
        setBackColour(label, placeColour(place.isairport));
    m_lblwheredist->setText(whereDistanceText(found->distance));
    m_lblwherelocation->setText(place.Name + QStringLiteral(" in ") + place.area);
    m_reportedArea = place.area;
    m_reportedName = place.Name;
    show();
    raise();
    // Paints at once instead of waiting for the next turn of the event loop.
    repaint();
    return true;
}

void fomwhere::resume()
{
    if (m_flightsim)
        m_flightsim();
    m_link->setFS98Pause(false);
}

void fomwhere::cmdwhereami_Click(int index)
{
    if (index == 0) {
        hide();
        resume();
        return;
    }
    if (index != 1)
        return;
    WaitScope wait(m_view.screen);
    m_view.state->priordestarea = m_reportedArea;
    m_view.state->priordestname = m_reportedName;
    // This stay-on-top dialog and the wait dialog go before makedest(), which is handed a question
    // for the pilot, so that neither stands over it.
    hide();
    wait.close();
    m_view.makedest(m_view.state->priordestarea, m_view.state->priordestname,
                    OutsideCriteriaQuestion);
    resume();
}
