// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of course following on the main screen's second page: the heading
// options with the update delay and the cruise altitude, and the aircraft status.
#include "CourseFollowing.h"

#include "kit/Controls.h"
#include "kit/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace {

const QString MenuVisibleTip =
    QStringLiteral("When using any of these features, please ensure Flight Sim's menu is visible");
const QString AutopilotTip =
    QStringLiteral("Use this mode when flying with auto-pilot heading turned on");

// An up/down bar: the top arrow raises the value and the bottom arrow lowers it,
// and the thumb sits at the top for the highest value.
QScrollBar *placeUpDown(QWidget *parent, const QString &name, int maximum, int step, double left,
                        double top)
{
    auto *bar = placeControl(new QScrollBar(Qt::Vertical, parent), name, left, top, 255, 600);
    bar->setRange(0, maximum);
    bar->setSingleStep(step);
    bar->setPageStep(step);
    // A vertical bar normally has its lowest value at the top; this turns it round, and the
    // handler below makes the arrows agree.
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(false);
    // Qt emits this after moving the slider position but before changing the value, so value() is
    // still the old one and the position set here replaces Qt's own. With a value of 5 and a step
    // of 1, the top arrow's Sub action would give 4 and gives 6 instead.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
        // A click on the trough moves by the same amount as an arrow, because both steps are set
        // alike above.
        case QAbstractSlider::SliderPageStepSub:
            bar->setSliderPosition(bar->value() + bar->singleStep());
            break;
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepAdd:
            // Qt keeps the position within the range, so a step past an end stops at that end,
            // where the change handlers of the two bars wrap it round.
            bar->setSliderPosition(bar->value() - bar->singleStep());
            break;
        // Dragging the thumb and jumps to either end keep the position Qt worked out.
        default:
            break;
        }
    });
    return bar;
}

QFrame *placeBox(QWidget *parent, const QString &name, double left, double top, double width,
                 double height)
{
    QFrame *box = placePanel(parent, name, left, top, width, height);
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return box;
}

} // namespace

// Every starting value is set before the signals are connected at the end, so no handler runs
// while the frame is built. The label texts, ticks and hidden boxes must therefore be made to
// match the starting values by hand.
void CourseFollowing::buildHeadingFrame(QWidget *page)
{
    // The left part of the page; the access keys' frame takes the right part.
    m_frmheadingopt = placeControl(new QGroupBox(QStringLiteral("Heading Options"), page),
                                   QStringLiteral("frmheadingopt"), 60, 60, 3016, 3400);
    struct Option
    {
        // Points at the member to fill, so that the loop can store each new button in its own
        // field.
        QRadioButton **control;
        const char *name;
        const char *caption;
    };
    const Option options[] = {
        {&m_optmanually, "optmanually", "Let me update the course"},
        {&m_optupdate, "optupdate", "Update course automatically"},
        {&m_optflyme, "optflyme", "Fly me to the destination"},
        {&m_optlandme, "optlandme", "Fly me to the destination and put me down"},
    };
    // The options take tops of 280, 560, 840 and 1120 and end at 1400, just above the delay box at
    // 1440. A fifth option would need that box moved down.
    double top = 280;
    for (const Option &o : options) {
        *o.control = placeOption(m_frmheadingopt, QString::fromLatin1(o.name),
                                 QString::fromLatin1(o.caption), 60, top, 2940, 280);
        // A little smaller than the screen's text, so the longest caption fits
        // beside the access keys' frame.
        QFont smaller = (*o.control)->font();
        smaller.setPointSizeF(7);
        (*o.control)->setFont(smaller);
        top += 280;
    }
    m_optflyme->setToolTip(AutopilotTip);
    m_optlandme->setToolTip(AutopilotTip);
    // Matches the initial m_mode. As the options share one parent, Qt unchecks this one when
    // another is checked.
    m_optmanually->setChecked(true);

    m_picupdatetype =
        placeBox(m_frmheadingopt, QStringLiteral("picupdatetype"), 90, 1440, 2836, 720);
    m_picupdatetype->setToolTip(MenuVisibleTip);
    QLabel *delayHeading = placeLabel(m_picupdatetype, QStringLiteral("lblupdatehead"),
                                      QStringLiteral("Update delay in seconds"), 60, 60, 1300, 600);
    delayHeading->setWordWrap(true);
    // The usable delays are 1 to 30. The ends 0 and 31 exist so that scrupdate_Change can notice a
    // step past either limit and wrap round.
    m_scrupdate = placeUpDown(m_picupdatetype, QStringLiteral("scrupdate"), 31, 1, 1400, 60);
    m_scrupdate->setValue(1);
    m_lblupdate =
        placeValueLabel(m_picupdatetype, QStringLiteral("lblupdate"), 1720, 210, 400, 300);
    m_lblupdate->setAlignment(Qt::AlignCenter);
    m_lblupdate->setText(QStringLiteral("1"));
    m_lblupdatefreq = placeLabel(m_picupdatetype, QStringLiteral("lblupdatefreq"),
                                 QStringLiteral("second"), 2180, 240, 620, 260);
    // Hidden to suit the Manual mode at the start; selectmode shows it for the automatic modes.
    m_picupdatetype->hide();

    m_picaltitude = placeBox(m_frmheadingopt, QStringLiteral("picaltitude"), 90, 2220, 2836, 1120);
    placeLabel(m_picaltitude, QStringLiteral("lblaltitudehead"),
               QStringLiteral("Crusing altitude in feet"), 60, 40, 2700, 240);
    m_chkaltitude = placeControl(
        new QCheckBox(QStringLiteral("Auto altitude and speed control"), m_picaltitude),
        QStringLiteral("chkaltitude"), 60, 300, 2700, 280);
    // Ticked to agree with picfeet, which starts out shown inside this box; from then on
    // chkaltitude_Click keeps the two together.
    m_chkaltitude->setChecked(true);
    m_picfeet = placePanel(m_picaltitude, QStringLiteral("picfeet"), 60, 600, 2700, 620);
    // Counts in tens of feet, so one step of 50 is 500 feet and the start value 300 is 3000 feet.
    // The ends 0 and 3100 are turning points, as with the delay bar.
    m_scrautoalt = placeUpDown(m_picfeet, QStringLiteral("scrautoalt"), 3100, 50, 1400, 0);
    m_scrautoalt->setValue(300);
    m_lblautoalt = placeValueLabel(m_picfeet, QStringLiteral("lblautoalt"), 1720, 150, 600, 300);
    m_lblautoalt->setAlignment(Qt::AlignCenter);
    m_lblautoalt->setText(QStringLiteral("3000"));
    placeLabel(m_picfeet, QStringLiteral("lblautofeet"), QStringLiteral("feet"), 2380, 180, 400,
               260);
    m_picaltitude->hide();

    for (QRadioButton *o : {m_optmanually, m_optupdate, m_optflyme, m_optlandme}) {
        // Worked out for each button and captured by value, since the lambda runs long after the
        // loop has ended.
        const HeadingMode mode = o == m_optmanually ? HeadingMode::Manual
                                 : o == m_optupdate ? HeadingMode::AutoUpdate
                                 : o == m_optflyme  ? HeadingMode::FlyMe
                                                    : HeadingMode::LandMe;
        // A change of option emits this twice, off for the old button and on for the new one, and
        // the test lets just the latter select a mode. Unlike clicked, toggled also fires for
        // setChecked, which setheadingmode depends on.
        connect(o, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                selectmode(mode);
        });
    }
    connect(m_scrupdate, &QScrollBar::valueChanged, this, &CourseFollowing::scrupdate_Change);
    connect(m_scrautoalt, &QScrollBar::valueChanged, this, &CourseFollowing::scrautoalt_Change);
    connect(m_chkaltitude, &QCheckBox::toggled, this, &CourseFollowing::chkaltitude_Click);
}

void CourseFollowing::buildAircraftFrame(QWidget *page)
{
    auto *frame =
        placeControl(new QGroupBox(QStringLiteral("&Aircraft Status In Flight Simulator 98"), page),
                     QStringLiteral("frmaircraft"), 60, 3520, 3016, 860);
    // More than a display: timaircraft_Timer and aircraftrules read the title back from this
    // label, so its text must stay the bare title.
    m_lblcurrentaircraft =
        placeValueLabel(frame, QStringLiteral("lblcurrentaircraft"), 90, 300, 2836, 460);
    m_lblcurrentaircraft->setToolTip(MenuVisibleTip);
    m_lblcurrentaircraft->setAlignment(Qt::AlignCenter);
    m_lblcurrentaircraft->setWordWrap(true);
    // Stands until the first run of timaircraft_Timer, although m_simulatorgone starts out false.
    m_lblcurrentaircraft->setText(notRunningText());
}

QString CourseFollowing::notRunningText()
{
    return QStringLiteral("Flight Simulator is not running");
}

// The result is used without a null test by setheadingmode, so the frame must have been built
// first, as the constructor does.
QRadioButton *CourseFollowing::option(HeadingMode mode) const
{
    switch (mode) {
    case HeadingMode::Manual:
        return m_optmanually;
    case HeadingMode::AutoUpdate:
        return m_optupdate;
    case HeadingMode::FlyMe:
        return m_optflyme;
    case HeadingMode::LandMe:
        return m_optlandme;
    }
    // Reached only by a value outside the four enumerators. With no default label in the switch,
    // compilers can warn when a new mode is not handled.
    return m_optmanually;
}

void CourseFollowing::scrupdate_Change(int value)
{
    if (value == 0 || value == 31) {
        // Setting the value enters this method again with the wrapped number, and that inner call
        // writes the labels, so the outer one just returns. Raising 30 gives 31, which becomes 1;
        // lowering 1 gives 0, which becomes 30.
        m_scrupdate->setValue(value == 0 ? 30 : 1);
        return;
    }
    m_lblupdate->setText(QString::number(value));
    m_lblupdatefreq->setText(value > 1 ? QStringLiteral("seconds") : QStringLiteral("second"));
    // The new delay is counted from the moment it is chosen, not from the last update.
    m_flags.updatetick = 0;
}

void CourseFollowing::scrautoalt_Change(int value)
{
    if (value == 0 || value == 3100) {
        // Wraps by way of a second call, as in scrupdate_Change. Raising 3050 reaches 3100 and
        // goes to 100, shown as 1000 feet; reaching 0 goes to 3000, shown as 30000 feet.
        m_scrautoalt->setValue(value == 0 ? 3000 : 100);
        return;
    }
    // This text is what cruiseAltitude reads at the next update, so it must remain a plain number
    // in feet: a bar value of 350 is written as 3500.
    m_lblautoalt->setText(QString::number(value * 10));
}
