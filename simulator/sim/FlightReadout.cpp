// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlightReadout.h"

#include "GeoMath.h"

#include <QGridLayout>
#include <QLabel>
#include <QTime>

#include <cmath>

namespace {

// 41°58.72' N
QString angle(double degrees, QChar positive, QChar negative)
{
    // The sign is taken off first and comes back only as the letter: -87.5 becomes 87°30.00' W.
    const double absolute = std::abs(degrees);
    int whole = int(absolute);
    double minutes = (absolute - whole) * 60;
    // From 59.995 on, two decimals would print as 60.00, so the value is carried into the degrees:
    // 41.99995 has 59.997 minutes and shows as 42°00.00'.
    if (minutes >= 59.995) {
        ++whole;
        minutes = 0;
    }
    return QStringLiteral("%1\u00b0%2' %3")
        .arg(whole)
        .arg(minutes, 5, 'f', 2, QLatin1Char('0'))
        .arg(degrees < 0 ? negative : positive);
}

// The tower's longitude comes as 0 up to 360 east.
double signedLongitude(double east)
{
    // 272.1 east becomes -87.9, which angle() then shows as west. Exactly 180 stays east.
    return east > 180 ? east - 360 : east;
}

QString onOff(bool on)
{
    return on ? QObject::tr("on") : QObject::tr("off");
}

QString percent(double fraction)
{
    // Takes a fraction, not a percentage: 0.456 shows as 46 %.
    return QStringLiteral("%1 %").arg(qRound(fraction * 100));
}

QString degreesText(double value)
{
    // Padded to three digits in the manner of a compass heading, so 7 shows as 007°.
    return QStringLiteral("%1\u00b0")
        .arg(qRound(GeoMath::normalized(value)), 3, 10, QLatin1Char('0'));
}

} // namespace

// Lays out all the lines once; showStatus only changes their texts. A line's caption is also its
// key, so each name used in showStatus must be added here with the same wording.
FlightReadout::FlightReadout(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setColumnStretch(1, 1);
    m_grid->setHorizontalSpacing(14);
    m_grid->setVerticalSpacing(3);

    addSection(tr("Aircraft"));
    addLine(tr("Title"));
    addLine(tr("State"));
    addLine(tr("Clock"));
    addSection(tr("Position"));
    addLine(tr("Latitude"));
    addLine(tr("Longitude"));
    addLine(tr("Altitude"));
    addLine(tr("Ground"));
    addSection(tr("Motion"));
    addLine(tr("Heading"));
    addLine(tr("Airspeed"));
    addLine(tr("Vertical speed"));
    addLine(tr("Bank / pitch"));
    addSection(tr("Autopilot"));
    addLine(tr("Master"));
    addLine(tr("Heading hold"));
    addLine(tr("Altitude hold"));
    addLine(tr("Vertical speed set"));
    addSection(tr("Controls"));
    addLine(tr("Throttles"));
    addLine(tr("Flaps"));
    addLine(tr("Gear"));
    addLine(tr("Brakes"));
    addSection(tr("Views"));
    addLine(tr("Tower"));
    // rowCount() is one past the last line, so this empty row takes the spare height and the lines
    // stay together at the top.
    m_grid->setRowStretch(m_grid->rowCount(), 1);
}

void FlightReadout::addSection(const QString &title)
{
    auto *label = new QLabel(title, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(0, m_grid->rowCount() ? 8 : 0, 0, 2);
    m_grid->addWidget(label, m_grid->rowCount(), 0, 1, 2);
}

void FlightReadout::addLine(const QString &name)
{
    // Read once before anything is added: placing the caption raises rowCount(), and a second call
    // would put the value one row lower.
    const int row = m_grid->rowCount();
    auto *caption = new QLabel(name, this);
    caption->setForegroundRole(QPalette::PlaceholderText);
    auto *value = new QLabel(this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    m_grid->addWidget(caption, row, 0);
    m_grid->addWidget(value, row, 1);
    // The map only points at the label, which belongs to this widget. The key is the translated
    // caption, so callers have to pass the name through the same translation.
    m_values[name] = value;
}

void FlightReadout::set(const QString &name, const QString &text)
{
    // at() throws std::out_of_range for a name that has no line, so a mistyped name does not pass
    // unnoticed.
    m_values.at(name)->setText(text);
}

// Unlike set(), an unknown name is accepted here and gives an empty string, the same answer as for
// a line not yet filled.
QString FlightReadout::value(const QString &name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? QString() : it->second->text();
}

void FlightReadout::showStatus(const FlightStatus &s, int engines)
{
    // Several states can hold at once and are joined in this order, for example "paused, slewing".
    QStringList states;
    if (s.crashed)
        states << tr("crashed");
    if (s.paused)
        states << tr("paused");
    if (s.slewing)
        states << tr("slewing");
    if (s.landing)
        states << tr("landing");
    if (s.overspeed)
        states << tr("overspeed");
    // The ground or flying text is only a fallback, so a paused aircraft on the ground shows just
    // "paused".
    if (states.isEmpty())
        states << (s.onGround ? tr("on the ground") : tr("flying"));

    set(tr("Title"), s.aircraftTitle);
    set(tr("State"), states.join(QStringLiteral(", ")));
    set(tr("Clock"), QTime::fromMSecsSinceStartOfDay(s.secondsOfDay * 1000)
                         .toString(QStringLiteral("HH:mm:ss")));
    set(tr("Latitude"), angle(s.latitude, QLatin1Char('N'), QLatin1Char('S')));
    set(tr("Longitude"), angle(s.longitude, QLatin1Char('E'), QLatin1Char('W')));
    set(tr("Altitude"), tr("%1 ft").arg(qRound(s.altitudeFeet)));
    set(tr("Ground"), tr("%1 ft").arg(qRound(s.groundElevationFeet)));
    set(tr("Heading"),
        tr("%1 true, %2 magnetic")
            .arg(degreesText(s.trueHeading), degreesText(s.trueHeading - s.magneticVariation)));
    set(tr("Airspeed"), tr("%1 kt").arg(qRound(s.airspeedKnots)));
    set(tr("Vertical speed"), tr("%1 ft/min").arg(qRound(s.verticalSpeedFeetPerMinute)));
    set(tr("Bank / pitch"),
        tr("%1\u00b0 / %2\u00b0").arg(qRound(s.bankDegrees)).arg(qRound(s.pitchDegrees)));

    set(tr("Master"), onOff(s.autopilotMaster));
    set(tr("Heading hold"),
        s.headingHold ? tr("on, %1 magnetic").arg(degreesText(s.autopilotHeading)) : onOff(false));
    set(tr("Altitude hold"),
        s.altitudeHold ? tr("on, %1 ft").arg(qRound(s.autopilotAltitudeFeet)) : onOff(false));
    set(tr("Vertical speed set"), tr("%1 ft/min").arg(qRound(s.autopilotVerticalSpeed)));

    QStringList throttles;
    // Bounded by both the engine count and the size of the throttle array, so a larger count
    // cannot make at() throw. A count of zero leaves the list empty and the line reads "none".
    for (int engine = 0; engine < std::min<int>(engines, int(s.throttles.size())); ++engine)
        throttles << percent(s.throttles.at(size_t(engine)));
    set(tr("Throttles"), throttles.isEmpty() ? tr("none") : throttles.join(QStringLiteral("  ")));
    set(tr("Flaps"), tr("%1 (lever %2)").arg(percent(s.flapsPosition), percent(s.flapsLever)));
    // The position runs from 0 for up to 1 for down; anything between is in transit, so 0.4 reads
    // "moving, 40 %". Values beyond either end count as that end.
    const QString gear = s.gearPosition >= 1   ? tr("down")
                         : s.gearPosition <= 0 ? tr("up")
                                               : tr("moving, %1").arg(percent(s.gearPosition));
    set(tr("Gear"), gear);
    // Both coordinates at exactly zero stand for no tower. One non-zero value is enough, so a
    // tower on the equator at 10 east still counts as placed.
    const bool towerPlaced = s.towerLatitude != 0 || s.towerLongitude != 0;
    set(tr("Tower"),
        towerPlaced
            ? tr("%1 %2, %3 ft")
                  .arg(angle(s.towerLatitude, QLatin1Char('N'), QLatin1Char('S')),
                       angle(signedLongitude(s.towerLongitude), QLatin1Char('E'), QLatin1Char('W')))
                  .arg(qRound(s.towerAltitudeFeet))
            : tr("not placed"));
    set(tr("Brakes"), tr("%1 / %2%3")
                          .arg(percent(s.leftBrake), percent(s.rightBrake),
                               s.parkingBrake ? tr(", parking set") : QString()));
}
