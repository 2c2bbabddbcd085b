// SPDX-License-Identifier: GPL-3.0-or-later
// Course following: the modes and their shared update tick, the autopilot and
// speed updates, the aircraft rules and the landing hand-over.
#include "CourseFollowing.h"

#include "nav/NumberFormat.h"
#include "SimbridgeControl.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// What each aircraft may do; a title not listed takes the last row.
struct AircraftRule
{
    // ruleFor compares this whole and with regard to case, so a title that differs by one
    // character is treated as OtherAircraft.
    const char *title;
    // When set, aircraftrules calls resetopts before it applies the other columns. That call also
    // writes a zero trim to the link, which the sailplane's row leaves out.
    bool resetFirst;
    bool headingUpdate; // the strip's "Update heading in Flight Sim 98"
    // A row that forbids this must forbid landme too: aircraftrules drops either flying mode to
    // AutoUpdate when flyme is false, without looking at landme.
    bool flyme;
    bool landme;
};

constexpr AircraftRule AircraftRules[] = {
    {"Bell 206B JetRanger", true, false, false, false},
    {"Boeing 737-400", true, true, true, false},
    {"Cessna Skylane 182R RG", true, true, true, true},
    {"Cessna Skylane 182S", true, true, true, true},
    {"Extra 300S", true, false, false, false},
    {"Learjet 45", true, true, true, false},
    {"Schweizer 2-32 Sailplane", false, false, false, false},
    {"Sopwith Camel", true, false, false, false},
};
// Its title is not compared with anything; ruleFor returns this row when the search finds no
// match, and an empty title ends here too.
constexpr AircraftRule OtherAircraft = {"", true, true, true, false};

// The lowest altitude clear of the known fields among these; none when no
// field is known.
std::optional<int> clearOf(std::initializer_list<std::optional<int>> fields)
{
    // Unknown fields are passed over and the highest known one counts. With fields at 1200 and
    // unknown the result is 1200 + 1000 = 2200; the test for an empty highest must come first,
    // because there is nothing to compare with yet.
    std::optional<int> highest;
    for (const std::optional<int> &field : fields) {
        if (field && (!highest || *field > *highest))
            highest = field;
    }
    if (!highest)
        return std::nullopt;
    return *highest + CourseFollowing::LowestTargetHeight;
}

// The reference is to a constant that lasts as long as the program, so callers may keep it.
const AircraftRule &ruleFor(const QString &title)
{
    for (const AircraftRule &rule : AircraftRules) {
        if (title == QLatin1String(rule.title))
            return rule;
    }
    return OtherAircraft;
}

constexpr double ApproachDistance = 10;
constexpr double LandingDistance = 3;
// The comparison is strict: with a target of 3500, altitudes from 3351 to 3649 are level flight,
// and 3350 already asks for a climb.
constexpr int ApproachBand = 150; // either side of the approach height
constexpr double SpeedBelowTop = 40;
// Lies wholly below the target speed. With a top speed of 160 the target is 120, and speeds above
// 100 and below 120 leave the throttle alone.
constexpr double SpeedDeadBand = 20;
constexpr qint16 ThrottleStep = 10;
// Tested before the step is added, so a reading of 80 may still go to 90, while 81 stays. At the
// other end a reading of 10 may go to 0, while 9 stays.
constexpr qint16 HighestThrottleToOpen = 80;
constexpr qint16 LowestThrottleToClose = 10;

} // namespace

// No timer is started here. selectmode starts the three mode timers, and timaircraft is left to
// whoever owns this object, through its accessor.
CourseFollowing::CourseFollowing(ProgramFlags &flags, SimbridgeControl *link, RouteFigures figures,
                                 QWidget *page, Services services, QObject *parent)
    : QObject(parent)
    , m_flags(flags)
    , m_link(link)
    , m_figures(std::move(figures))
    , m_services(std::move(services))
{
    // These three services may be left empty because they get a default here. The other five are
    // called without a test, and calling an empty std::function throws, so the caller must supply
    // them.
    if (!m_services.letEventsRun)
        m_services.letEventsRun = [] { QCoreApplication::processEvents(); };
    if (!m_services.fieldelevations)
        m_services.fieldelevations = [] { return FieldElevations{}; };
    if (!m_services.simulatorgone)
        m_services.simulatorgone = [](bool) {};
    const auto makeTimer = [this](const char *name, int interval) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        return timer;
    };
    m_timupdate = makeTimer("timupdate", UpdateIntervalMs);
    m_timflyme = makeTimer("timflyme", UpdateIntervalMs);
    m_timlandme = makeTimer("timlandme", UpdateIntervalMs);
    m_timaircraft = makeTimer("timaircraft", AircraftWatchIntervalMs);
    // One slot serves all three because selectmode keeps at most one of them running; the slot
    // tells them apart by m_mode.
    for (QTimer *timer : {m_timupdate, m_timflyme, m_timlandme})
        connect(timer, &QTimer::timeout, this, &CourseFollowing::updatetick_Timer);
    connect(m_timaircraft, &QTimer::timeout, this, &CourseFollowing::timaircraft_Timer);

    buildHeadingFrame(page);
    buildAircraftFrame(page);
}

// The pointers are kept but not owned. resetopts uses each entry of the two lists without a null
// test, so the entries must outlive this object; mpopupdate alone may be null.
void CourseFollowing::setResetTargets(QList<QWidget *> buttons, QList<QAction *> stripItems,
                                      QAction *mpopupdate)
{
    m_resetButtons = std::move(buttons);
    m_resetItems = std::move(stripItems);
    m_mpopupdate = mpopupdate;
}

void CourseFollowing::setheadingmode(HeadingMode mode)
{
    // Checking an option that is already checked emits no toggled signal, so its steps would not
    // run; they are called directly in that case. Otherwise the signal leads to selectmode before
    // setChecked returns, so m_mode is current for the caller either way.
    QRadioButton *chosen = option(mode);
    if (chosen->isChecked())
        selectmode(mode);
    else
        chosen->setChecked(true);
}

void CourseFollowing::selectmode(HeadingMode mode)
{
    m_mode = mode;
    const bool automatic = mode != HeadingMode::Manual;
    const bool flying = mode == HeadingMode::FlyMe || mode == HeadingMode::LandMe;
    // The count is shared by the mode timers. Starting from zero makes the new mode wait the full
    // delay before its first update.
    if (automatic)
        m_flags.updatetick = 0;
    // The timers of the other modes are stopped before the chosen one is started. Choosing the
    // current mode again restarts its timer, so the running second begins anew.
    if (mode != HeadingMode::AutoUpdate)
        m_timupdate->stop();
    if (mode != HeadingMode::FlyMe)
        m_timflyme->stop();
    if (mode != HeadingMode::LandMe)
        m_timlandme->stop();
    switch (mode) {
    case HeadingMode::Manual:
        break;
    case HeadingMode::AutoUpdate:
        m_timupdate->start();
        break;
    case HeadingMode::FlyMe:
        m_timflyme->start();
        break;
    case HeadingMode::LandMe:
        m_timlandme->start();
        break;
    }
    m_picupdatetype->setVisible(automatic);
    m_picaltitude->setVisible(flying);
    // Leaving the flying modes also ends an automatic takeoff in progress. The timer is null until
    // setTakeoffTimer has been called.
    if (!flying && m_timtakeoff)
        m_timtakeoff->stop();
}

void CourseFollowing::updatetick_Timer()
{
    m_flags.updatetick = static_cast<qint16>(m_flags.updatetick + 1);
    if (m_flags.updatesuspended) {
        // Takes back the step just counted, so the delay stands still while updates are suspended
        // and goes on from the same count afterwards.
        m_flags.updatetick = static_cast<qint16>(m_flags.updatetick - 1);
        return;
    }
    // With a delay of 5 the ticks that count 1 to 4 end here and the fifth does the update.
    if (m_flags.updatetick < m_scrupdate->value())
        return;
    // Refreshes simavailable, which the next line reads, so it must come first.
    m_services.flightsim();
    if (!m_flags.simavailable) {
        // Manual stops the mode timers, so no further update runs until a mode is chosen again;
        // the simulator's return does not restore the old mode.
        setheadingmode(HeadingMode::Manual);
        setSimulatorGone(true);
        return;
    }
    // The order matters: the position feeds the calculation, and newheading steers by the heading
    // and distance that the calculation leaves in the labels.
    m_services.getcurlocation();
    m_services.calculate();
    if (m_mode == HeadingMode::FlyMe || m_mode == HeadingMode::LandMe)
        newheading();
    m_services.showEnRoute();
    m_flags.updatetick = 0;
    // Comes last because it may change the mode and run pending events through landme.
    if (m_mode == HeadingMode::LandMe)
        landingcheck();
}

void CourseFollowing::newheading()
{
    // Heading and heading hold are written before the master switch is looked at, so they are
    // already in place when the pilot turns the autopilot on.
    m_link->setFS98APHeadingHold(true);
    m_link->setFS98APHeading(static_cast<float>(leadingNumber(m_figures.heading())));
    if (!m_link->FS98APMaster()) {
        // Zeroes the trim once after the autopilot has gone off, with m_apwason remembering that
        // it was on at an earlier update. While the simulator's landing is on, the trim is left
        // alone and the flag stays set.
        if (!m_link->FS98Landme() && m_apwason) {
            m_apwason = false;
            m_link->setFS98PlaneTrim(0);
        }
        return;
    }
    // From here a read or write the link refuses is passed over: the link
    // reports it and the next step runs.
    if (m_chkaltitude->isChecked()) {
        const int ground = m_link->FS98GroundAltitude();
        const FieldElevations fields = m_services.fieldelevations();
        // At exactly 10 the cruise rule still applies. The distance is read from the figure's text
        // by leadingNumber.
        if (leadingNumber(m_figures.distance()) < ApproachDistance)
            approachAltitude(ground, fields);
        else
            cruiseAltitude(ground, fields);
        throttle();
    }
    m_apwason = true;
}

// The approach height over the ground, and clear of the destination's field
// when the ground under the aircraft lies lower.
void CourseFollowing::approachAltitude(int ground, const FieldElevations &fields)
{
    // With the ground at 200 and the destination at 2500 this is the larger of 3200 and 3500, so
    // 3500. For an unknown destination both sides are equal and the ground alone decides.
    const int target = std::max(ground + ApproachHeight,
                                clearOf({fields.destination}).value_or(ground + ApproachHeight));
    const qint32 altitude = m_link->FS98PlaneAltitude();
    if (std::abs(altitude - target) < ApproachBand)
        m_link->setFS98APVerticalSpeed(0);
    else if (altitude < target)
        m_link->setFS98APVerticalSpeed(ApproachClimbRate);
    else if (altitude > target)
        m_link->setFS98APVerticalSpeed(ApproachDescentRate);
    m_link->setFS98APAltitudeHold(true);
    m_link->setFS98APAltitude(target);
}

// The cruise figure is the altitude to hold, but never one that would put the
// aircraft into high ground, nor one below the two fields: the ground under the
// aircraft says nothing of the ground ahead, which rises at least to them.
void CourseFollowing::cruiseAltitude(int ground, const FieldElevations &fields)
{
    // Read from the label because the scroll bar counts in tens of feet: a bar value of 300 is
    // shown as 3000.
    const double cruise = leadingNumber(m_lblautoalt->text());
    // With a cruise figure of 3000, ground at 2500 and the higher field at 2800, the candidates
    // are 3000, 3500 and 3800, so 3800 is held. When neither field is known the 0 drops out.
    const double target =
        std::max({cruise, double(ground + LowestTargetHeight),
                  double(clearOf({fields.departure, fields.destination}).value_or(0))});
    const qint32 below = m_link->FS98PlaneAltitude();
    if (below < ground + cruise || below < target)
        m_link->setFS98APVerticalSpeed(CruiseClimbRate);
    const qint32 above = m_link->FS98PlaneAltitude();
    if (above > ground + cruise && above > target)
        m_link->setFS98APVerticalSpeed(CruiseDescentRate);
    m_link->setFS98APAltitudeHold(true);
    m_link->setFS98APAltitude(target);
}

void CourseFollowing::throttle()
{
    const double target = m_link->FS98PlaneMaxSpeed().toDouble() - SpeedBelowTop;
    const double ias = m_link->FS98PlaneIAS();
    // Slightly too slow counts as good enough, which keeps the throttle from moving at every
    // update.
    if (ias < target && target - ias < SpeedDeadBand)
        return;
    qint16 change = 0;
    if (m_link->FS98PlaneIAS() < target) {
        if (m_link->FS98Throttle(1) <= HighestThrottleToOpen)
            change = ThrottleStep;
    } else if (m_link->FS98PlaneIAS() > target) {
        if (m_link->FS98Throttle(1) >= LowestThrottleToClose)
            change = -ThrottleStep;
    }
    if (change == 0)
        return;
    // Engine 1 decides on the change, but each engine gets it added to its own reading, so
    // differences between the engines remain.
    for (int engine = 1; engine <= 4; ++engine)
        m_link->setFS98Throttle(engine, static_cast<qint16>(m_link->FS98Throttle(engine) + change));
}

// What was read from the simulator no longer holds once it has gone: the
// screens say so, and the aircraft status stops naming the aircraft (the
// situation file it is read from outlives the simulator) until it is back.
void CourseFollowing::setSimulatorGone(bool gone)
{
    m_simulatorgone = gone;
    if (gone)
        m_lblcurrentaircraft->setText(notRunningText());
    m_services.simulatorgone(gone);
}

void CourseFollowing::timaircraft_Timer()
{
    // While the simulator is gone this timer is what looks for it. Nothing else is done until
    // flightsim reports it back, so the label keeps the not-running text.
    if (m_simulatorgone) {
        if (!m_services.flightsim())
            return;
        setSimulatorGone(false);
    }
    m_lblcurrentaircraft->setText(m_services.currentaircraft());
    // The rules run on a change of title only, so options changed since are not reset every few
    // seconds. m_lastaircraft survives the simulator's absence, so the same aircraft coming back
    // does not run them again.
    if (m_lblcurrentaircraft->text() == m_lastaircraft)
        return;
    aircraftrules();
    m_lastaircraft = m_lblcurrentaircraft->text();
}

void CourseFollowing::aircraftrules()
{
    const AircraftRule &rule = ruleFor(m_lblcurrentaircraft->text());
    // Must precede the lines below: it enables every option, and would undo what the rule disables
    // if it ran later.
    if (rule.resetFirst)
        resetopts();
    if (m_mpopupdate)
        m_mpopupdate->setEnabled(rule.headingUpdate);
    m_optflyme->setEnabled(rule.flyme);
    m_optlandme->setEnabled(rule.landme);
    // Tested before landme, so an aircraft that may do neither goes straight to AutoUpdate and not
    // to the disabled FlyMe. In LandMe, the Learjet 45 falls back to FlyMe and the Extra 300S to
    // AutoUpdate.
    if (!rule.flyme && (m_mode == HeadingMode::FlyMe || m_mode == HeadingMode::LandMe))
        setheadingmode(HeadingMode::AutoUpdate);
    else if (!rule.landme && m_mode == HeadingMode::LandMe)
        setheadingmode(HeadingMode::FlyMe);
}

void CourseFollowing::resetopts()
{
    // Qt keeps children disabled while their parent is, so the frame has to be enabled for the
    // options to become usable.
    m_frmheadingopt->setEnabled(true);
    for (QRadioButton *o : {m_optmanually, m_optupdate, m_optflyme, m_optlandme})
        o->setEnabled(true);
    for (QWidget *button : std::as_const(m_resetButtons))
        button->setEnabled(true);
    for (QAction *item : std::as_const(m_resetItems))
        item->setEnabled(true);
    m_link->setFS98PlaneTrim(0);
}

void CourseFollowing::landingcheck()
{
    if (leadingNumber(m_figures.distance()) >= LandingDistance)
        return;
    // Armed on the ground or before the takeoff has handed over, the landing
    // would take the aircraft straight back down.
    if (takeoffRunning() || m_link->FS98OnTheGround())
        return;
    if (m_link->FS98FlapsPosition() != LandingFlaps)
        m_link->setFS98FlapsPosition(LandingFlaps);
    // Done before the landing switch is pulsed: landme lets events run, and a LandMe tick arriving
    // there could steer the autopilot or enter this check again. AutoUpdate keeps the heading and
    // distance current during the landing.
    setheadingmode(HeadingMode::AutoUpdate);
    landme();
}

bool CourseFollowing::takeoffRunning() const
{
    return m_timtakeoff && m_timtakeoff->isActive();
}

void CourseFollowing::landme()
{
    // Going on, off and on again gives the simulator a change from off to on even if the switch
    // was already on. Events run after each write, so other slots may be entered between the
    // steps.
    for (const bool on : {true, false, true}) {
        m_link->setFS98Landme(on);
        m_services.letEventsRun();
    }
}

void CourseFollowing::chkaltitude_Click(bool ticked)
{
    m_picfeet->setVisible(ticked);
    if (ticked)
        return;
    // Releases the hold and the last commanded rate at once, since newheading no longer touches
    // them while the box is unticked. Ticking writes nothing here; the next update takes over.
    m_link->setFS98APAltitudeHold(false);
    m_link->setFS98APVerticalSpeed(0);
}
