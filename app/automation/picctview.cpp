// SPDX-License-Identifier: GPL-3.0-or-later
#include "picctview.h"

#include "kit/Controls.h"
#include "kit/Twips.h"
#include "nav/NumberFormat.h"
#include "SimbridgeControl.h"
#include "store/LocationStore.h"
#include "TowerView.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// Three columns: the height offset here, the lead time, and the destination's
// settings in their own panel; each wide enough for its captions on two lines.
const double HereLeft = 120;
// The left column ends at 120 + 1260 = 1380, so 40 twips stay free before this one.
const double AheadLeft = 1420;
const double ColumnWidth = 1260;
// The middle column ends at 1420 + 1260 = 2680, which leaves 120 before the settings panel.
// Widening ColumnWidth means moving this too.
const double SettingsLeft = 2800;
const double SettingsWidth = 1400;
const double CaptionTop = 960;
const double CaptionHeight = 560;
const double BarTop = 1560;

QLabel *wrapped(QLabel *label)
{
    label->setWordWrap(true);
    return label;
}

} // namespace

picctview::picctview(TowerTargets targets, QWidget *parent)
    : QFrame(parent)
    , m_targets(std::move(targets))
    , m_timflyby(new QTimer(this))
{
    setObjectName(QStringLiteral("picctview"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(grey);
    m_timflyby->setObjectName(QStringLiteral("timflyby"));
    m_timflyby->setInterval(FlybyTickMs);
    connect(m_timflyby, &QTimer::timeout, this, &picctview::timflyby_Timer);
    // Tests can supply their own number to fix the side of the track; the default gives values
    // from 0 up to but not including 1, as towerview::side expects.
    if (!m_targets.random)
        m_targets.random = [] { return QRandomGenerator::global()->generateDouble(); };
    build();
    // The panel starts hidden and appears through cmdsettower_Click(Show).
    hide();
}

// Turns a bar's index into its place in the two arrays: LeadTime takes the third place and the
// others use their own number. Bars and labels must both go through here to stay paired.
size_t picctview::slot(int index)
{
    return index == LeadTime ? 2 : static_cast<size_t>(index);
}

// Returns null for Show, so a caller going through the indices has to test for it.
QPushButton *picctview::cmdsettower(int index) const
{
    // cmdsettower(2) lives in the main screen's side column.
    return index == Show ? nullptr : m_cmdsettower.at(static_cast<size_t>(index));
}

QScrollBar *picctview::scrctaltitude(int index) const
{
    return m_scrctaltitude.at(slot(index));
}

QLabel *picctview::lblctaltitude(int index) const
{
    return m_lblctaltitude.at(slot(index));
}

// top and bottom are the values at the two ends of the bar, in either order. The bar and its value
// label are stored under the same slot, where scrctaltitude_Change finds them.
QScrollBar *picctview::placeBar(QWidget *parent, int index, int top, int bottom, int value,
                                double left, double topTwips)
{
    QScrollBar *bar =
        placeScrollBar(parent, indexedName("scrctaltitude", index), 0, left, topTwips, 240, 1100);
    bar->setOrientation(Qt::Vertical);
    // The range wants the smaller number first, so ends of 300 and -300 become -300 to 300, and
    // the inversion below puts 300 back at the top.
    bar->setRange(std::min(top, bottom), std::max(top, bottom));
    // The larger end at the top: the bar grows upwards.
    bar->setInvertedAppearance(top > bottom);
    bar->setInvertedControls(top > bottom);
    // Set before the signal is connected, because the label that the handler writes to does not
    // exist yet; its first text is therefore written by hand below.
    bar->setValue(value);
    m_scrctaltitude[slot(index)] = bar;
    QLabel *shown = placeValueLabel(parent, indexedName("lblctaltitude", index), left + 300,
                                    topTwips + 400, 480, 300);
    shown->setAlignment(Qt::AlignCenter);
    shown->setText(QString::number(value));
    m_lblctaltitude[slot(index)] = shown;
    connect(bar, &QScrollBar::valueChanged, this, [this, index] { scrctaltitude_Change(index); });
    return bar;
}

void picctview::build()
{
    QLabel *title = placeLabel(this, QStringLiteral("lblcttitle"),
                               QStringLiteral("Control Tower view"), 120, 90, 2400, 260);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_cmdsettower[Remove] =
        placeButton(this, indexedName("cmdsettower", Remove), QStringLiteral("X"),
                    QStringLiteral("Remove this dialog box"), Width - 420, 60, 320, 300);
    m_cmdsettower[Here] =
        placeButton(this, indexedName("cmdsettower", Here), QStringLiteral("At current location"),
                    QStringLiteral("Set Control Tower view from the current location"), HereLeft,
                    450, AheadLeft + ColumnWidth - HereLeft, 400);

    wrapped(placeLabel(this, QStringLiteral("Label60"), QStringLiteral("Set altitude offsett"),
                       HereLeft, CaptionTop, ColumnWidth, CaptionHeight));
    // The range runs below zero, so the viewpoint can also be put up to 300 ft lower than the
    // aircraft.
    placeBar(this, HeightHere, 300, -300, 0, HereLeft, BarTop);
    placeLabel(this, QStringLiteral("Label61"), QStringLiteral("Feet"), HereLeft + 300,
               BarTop + 750, 600, 260);

    wrapped(placeLabel(this, QStringLiteral("Label62"),
                       QStringLiteral("Set Control Tower view ahead"), AheadLeft, CaptionTop,
                       ColumnWidth, CaptionHeight));
    // From 2 to 20 seconds, starting at 5; timflyby_Timer uses the same value to space its
    // placements.
    placeBar(this, LeadTime, 20, 2, 5, AheadLeft, BarTop);
    wrapped(placeLabel(this, QStringLiteral("Label63"), QStringLiteral("seconds ahead of plane"),
                       AheadLeft + 300, BarTop + 750, ColumnWidth - 300, 560));

    placeLabel(this, QStringLiteral("Label64"), QStringLiteral("Plane fly past view"), HereLeft,
               3300, 1500, 260);
    m_cmdflyby[1] =
        placeButton(this, indexedName("cmdflyby", 1), QStringLiteral("Start"),
                    QStringLiteral("Start the plane fly past view"), 1800, 3200, 700, 420);
    // Stop lies exactly on top of Start, so whichever was raised last is the one that can be seen
    // and clicked.
    m_cmdflyby[0] =
        placeButton(this, indexedName("cmdflyby", 0), QStringLiteral("Stop"),
                    QStringLiteral("Stop the plane fly past view"), 1800, 3200, 700, 420);
    m_cmdflyby[1]->raise();

    QFrame *settings =
        placePanel(this, QStringLiteral("picctsettings"), SettingsLeft, 420, SettingsWidth, 3420);
    settings->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_picctsettings = settings;
    m_cmdsettower[Destination] = placeButton(
        settings, indexedName("cmdsettower", Destination), QStringLiteral("At destination"),
        QStringLiteral("Set Control Tower view from the destination location"), 40, 40,
        SettingsWidth - 80, 400);
    // Positions inside this panel count from its own top edge, which is at 420; taking that off
    // lines the captions and bars up with the other columns.
    wrapped(placeLabel(settings, QStringLiteral("Label65"), QStringLiteral("Set altitude offsett"),
                       60, CaptionTop - 420, SettingsWidth - 120, CaptionHeight));
    placeBar(settings, HeightDestination, 300, 0, 80, 60, BarTop - 420);
    placeLabel(settings, QStringLiteral("Label66"), QStringLiteral("+"), 360, BarTop - 20, 160,
               260);
    QLabel *destinationHeight = lblctaltitude(HeightDestination);
    // placeBar puts the value at 60 + 300 = 360, where the plus sign now stands. Moving it 200
    // twips to 560 clears the sign, which ends at 520.
    destinationHeight->move(destinationHeight->x() + twips(200), destinationHeight->y());
    placeLabel(settings, QStringLiteral("Label67"), QStringLiteral("Feet"), 560, BarTop + 330, 400,
               260);

    // Show is left out because it has no button in m_cmdsettower. The index is captured by value,
    // as the loop variable is gone by the time of a click.
    for (int index : {Here, Destination, Remove})
        connect(m_cmdsettower[static_cast<size_t>(index)], &QPushButton::clicked, this,
                [this, index] { cmdsettower_Click(index); });
    for (int index : {0, 1})
        connect(m_cmdflyby[static_cast<size_t>(index)], &QPushButton::clicked, this,
                [this, index] { cmdflyby_Click(index); });
}

// The label is more than a display: leadtime, settowerc and settowerd read their numbers from its
// text, so the text has to begin with the plain value.
void picctview::scrctaltitude_Change(int index)
{
    lblctaltitude(index)->setText(QString::number(scrctaltitude(index)->value()));
}

void picctview::cmdsettower_Click(int index)
{
    switch (index) {
    case Show:
        show();
        raise();
        return;
    case Remove:
        hide();
        return;
    case Here:
    case Destination:
        break;
    default:
        return;
    }
    // Only the two placements reach this check; showing or hiding the panel works without the
    // simulator. The minimised check comes first, and when it fails the dialog check is not made.
    if (!m_targets.minimisedcheck() || !m_targets.checkfordialog())
        return;
    if (index == Here)
        settowerc(leadtime(), towerview::SideOffset);
    else
        settowerd();
}

double picctview::leadtime() const
{
    return leadingNumber(lblctaltitude(LeadTime)->text());
}

void picctview::settowerc(double timetopass, double offsetinfeet)
{
    SimbridgeControl &link = *m_targets.link;
    // The side is drawn afresh on every call, so successive fly-past views may switch sides: a
    // draw of 0.3 turns 200 into -200, to the left, and 0.7 keeps it on the right.
    const double side = towerview::side(m_targets.random()) * offsetinfeet;
    towerview::AircraftFix fix;
    fix.ias = link.FS98PlaneIAS();
    fix.verticalSpeed = link.FS98Planevertspeed();
    fix.heading = link.FS98PlaneHeading();
    fix.latitude = link.FS98PlaneLatitude();
    fix.longitude = link.FS98PlaneLongitude();
    fix.altitude = link.FS98PlaneAltitude();
    const towerview::TowerSpot spot =
        towerview::ahead(fix, timetopass, side, leadingNumber(lblctaltitude(HeightHere)->text()),
                         *m_targets.longitudefeet);
    link.setFS98CTLatitude(spot.latitude);
    link.setFS98CTLongitude(spot.longitude);
    link.setFS98CTAltitude(spot.altitude);
}

// A chosen runway takes its stored view spot; without one, the position is worked out from the
// destination's texts. The altitude is found the same way in both cases.
void picctview::settowerd()
{
    const RoutePlaceTexts to = m_targets.destination();
    double latitude = 0;
    double longitude = 0;
    if (!to.runway.isEmpty()) {
        // A runway without a stored view spot leaves the view at 0, 0.
        if (const auto row = m_targets.store->runwayByLocationAndDesignator(to.locid, to.runway)) {
            latitude = row->Runwayviewlat;
            longitude = row->Runwayviewlong;
        }
    } else {
        // Each array holds the letter, degrees, minutes and hundredths in that order; S and W are
        // the letters that make the result negative.
        const auto degrees = [](const std::array<QString, 4> &texts, const QString &negative) {
            return towerview::degreesFromTexts(texts[0], texts[1], texts[2], texts[3], negative);
        };
        latitude = degrees(to.latitude, QStringLiteral("S"));
        longitude = degrees(to.longitude, QStringLiteral("W"));
    }
    // The bar's value is added to the destination's elevation: 433 with the starting setting of 80
    // gives 513.
    const double altitude =
        leadingNumber(to.elevation) + leadingNumber(lblctaltitude(HeightDestination)->text());
    SimbridgeControl &link = *m_targets.link;
    link.setFS98CTLongitude(longitude);
    link.setFS98CTLatitude(latitude);
    link.setFS98CTAltitude(static_cast<qint32>(std::lround(altitude)));
}

void picctview::cmdflyby_Click(int index)
{
    // Other values are dropped before index is used to choose between the two buttons.
    if (index != 0 && index != 1)
        return;
    const bool start = index == 1;
    // The button raised is the opposite of the one clicked: after Start (1) it is Stop (0), and
    // the other way round.
    m_flybyOnTop = start ? 0 : 1;
    m_cmdflyby[static_cast<size_t>(m_flybyOnTop)]->raise();
    // The destination panel disappears and its menu action is disabled during the fly past, so
    // neither can move the viewpoint between two placements.
    m_picctsettings->setHidden(start);
    if (start)
        m_timflyby->start();
    else
        m_timflyby->stop();
    if (m_targets.mpopctowerd)
        m_targets.mpopctowerd->setEnabled(!start);
}

// Counts ticks and places the viewpoint anew once the count exceeds the lead time, so the aircraft
// has had time to reach the last spot. With a lead of 5 and the count at 1 after a placement, five
// ticks bring it to 6 and the next one places again.
void picctview::timflyby_Timer()
{
    // A paused simulator stops the count as well, so the wait goes on where it left off.
    if (m_targets.link->FS98Pause())
        return;
    // Read on every tick, so moving the bar takes effect during a fly past.
    const double lead = leadtime();
    if (!(lead < m_flybyticks)) {
        m_flybyticks += 1;
        return;
    }
    settowerc(lead, towerview::SideOffset);
    m_flybyticks = 1;
}
