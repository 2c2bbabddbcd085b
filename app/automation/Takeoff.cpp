// SPDX-License-Identifier: GPL-3.0-or-later
#include "Takeoff.h"

#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "SimbridgeControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// The ground roll sets the flaps to this value and compares the reading with it; climbOut later
// brings them back to 0.
constexpr qint16 FlapsTakeoff = 8192;
// Throttles 1 to 4 are all written, without asking how many engines the aircraft has.
constexpr int Engines = 4;

} // namespace

Takeoff::Takeoff(TakeoffTargets targets, QObject *parent)
    : QObject(parent)
    , m_targets(std::move(targets))
    , m_timtakeoff(new QTimer(this))
{
    setObjectName(QStringLiteral("takeoff"));
    m_timtakeoff->setObjectName(QStringLiteral("timtakeoff"));
    m_timtakeoff->setInterval(TickMs);
    connect(m_timtakeoff, &QTimer::timeout, this, &Takeoff::timtakeoff_Timer);
    if (!m_targets.delay)
        m_targets.delay = [] {};
}

void Takeoff::setHandover(CourseHandover handover)
{
    m_handover = std::move(handover);
}

// Without a handover this reads Manual, so a completed takeoff ends with the autopilot off and no
// timer started.
HeadingMode Takeoff::headingmode() const
{
    return m_handover.headingmode ? m_handover.headingmode() : HeadingMode::Manual;
}

// The timer is asked for at the moment it is needed, and both an unset function and a null timer
// are accepted as nothing to start.
void Takeoff::startTimer(const std::function<QTimer *()> &timer)
{
    if (!timer)
        return;
    if (QTimer *found = timer())
        found->start();
}

void Takeoff::stopCourseTimers()
{
    for (const auto *timer : {&m_handover.timflyme, &m_handover.timlandme}) {
        if (!*timer)
            continue;
        if (QTimer *found = (*timer)())
            found->stop();
    }
}

// Nothing stores the state; it is read from the timer and the two menu actions, so changing their
// enabling changes the answer. Interrupted is a stopped timer with the cancel action still
// enabled, as while the crash message is open. Cancelled has both actions disabled, as
// canceltakeoff leaves them.
TakeoffState Takeoff::state() const
{
    if (m_timtakeoff->isActive())
        return m_airborne ? TakeoffState::ClimbOut : TakeoffState::GroundRoll;
    if (m_targets.mpoptakeoff->isEnabled())
        return TakeoffState::Idle;
    return m_targets.mpopcanceltakeoff->isEnabled() ? TakeoffState::Interrupted
                                                    : TakeoffState::Cancelled;
}

// Touches only the timer, the flag and the menu actions, never the link, so each ending writes its
// own autopilot settings. m_climbedAway is left alone; autotakeoff clears it.
void Takeoff::setIdle()
{
    m_timtakeoff->stop();
    m_airborne = false;
    m_targets.mpopcanceltakeoff->setEnabled(false);
    m_targets.mpoptakeoff->setEnabled(true);
}

// One wrap is enough for a magnetic heading from 0 to 360 and a variation of less than a full
// turn. For example, 350 with 15 east gives 365 and so 5, while 5 with -10 gives -5 and so 355. A
// sum of exactly 360 stays 360.
double Takeoff::trueHeading(double magnetic, double variation)
{
    if (variation > 0) {
        const double sum = magnetic + variation;
        return sum > 360 ? sum - 360 : sum;
    }
    const double difference = magnetic - std::abs(variation);
    return difference < 0 ? difference + 360 : difference;
}

void Takeoff::sspflyfrom_Click()
{
    SimbridgeControl &link = *m_targets.link;
    link.setFS98PlaneTrim(0);
    if (!m_targets.departureHasRunways())
        return;
    if (!m_targets.minimisedcheck())
        return;
    link.setFS98Landme(false);
    QPushButton *button = m_targets.sspflyfrom;
    if (button->property(TagProperty).toString() == emptyTag()) {
        // The setting found before the first placement is kept until the main
        // screen is next hidden; a second placement leaves it alone.
        const qint32 setting = link.FS98IgnoreCrashes();
        button->setProperty(TagProperty, QString::number(setting));
        link.setFS98IgnoreCrashes(0);
    }
    button->setText(QStringLiteral("DEPARTURE"));
    // The takeoff timer has to stop before the autopilot is released below, because each tick
    // switches the autopilot master on again.
    setIdle();

    link.setFS98APAltitudeHold(false);
    link.setFS98APVerticalSpeed(0);
    link.setFS98APAltitudeHold(false);
    link.setFS98APHeadingHold(false);
    link.setFS98APMaster(false);
    for (int engine = 1; engine <= Engines; ++engine)
        link.setFS98Throttle(engine, 0);
    link.setFS98Pause(true);
    link.setFS98Slew(false);
    // The dialog-driven command is used only above 5 knots, and its result is not looked at: the
    // placement goes on either way.
    if (link.FS98PlaneIAS() > 5)
        m_targets.speedtozero();

    QCoreApplication::processEvents();
    QWidget *screen = m_targets.mainScreen;
    // The screen is brought back only if it was visible before, so a placement never opens a
    // screen that was already hidden.
    const bool shown = screen->isVisible();
    screen->hide();
    putonrunway();
    if (shown) {
        screen->show();
        screen->repaint();
    }
}

// The runway is looked up before anything is written to the link, so a missing one leaves the
// aircraft where it is and only reports through simunavailable.
void Takeoff::putonrunway()
{
    SimbridgeControl &link = *m_targets.link;
    const std::optional<runwayrecord> runway = m_targets.departureRunway();
    if (!runway) {
        m_targets.simunavailable();
        return;
    }
    const double latitude = runway->Runwaylatreal;
    const double longitude = runway->Runwaylongreal;
    const double elevation = runway->elevation.value_or(0);
    // The variation is taken at the runway's whole degrees.
    const double wholeLatitude = runway->latitude.letter == QLatin1String("N")
                                     ? runway->latitude.degrees
                                     : -runway->latitude.degrees;
    // West counts as negative, matching the east-positive longitudes used elsewhere: 122 W becomes
    // -122.
    const double wholeLongitude = runway->longitude.letter == QLatin1String("W")
                                      ? -runway->longitude.degrees
                                      : runway->longitude.degrees;
    // A runway without a stored heading is treated as heading 0 before the variation is applied.
    const double heading = trueHeading(runway->runwayheading.value_or(0),
                                       m_targets.variation(wholeLatitude, wholeLongitude));

    // Slew goes on before the pause comes off, so the aircraft is not released into normal flight;
    // the four pauses give the simulator time before the controls are written.
    link.setFS98Slew(true);
    link.setFS98Pause(false);
    for (int i = 0; i < 4; ++i)
        m_targets.delay();

    link.setFS98AileronPosition(0);
    link.setFS98ElevatorPosition(0);
    link.setFS98PlaneBank(0);
    link.setFS98PlanePitch(0);
    link.setFS98PlaneTrim(0);
    link.setFS98FlapsPosition(0);
    link.setFS98ParkingBrake(true);
    if (link.FS98GearPosition() == 0)
        link.setFS98GearPosition(1);
    QCoreApplication::processEvents();

    // From here each step runs whatever became of the one before.
    link.setFS98PlaneHeading(heading);
    link.setFS98PlaneLatitude(latitude);
    link.setFS98PlaneLongitude(longitude);
    link.setFS98PlaneAltitude(static_cast<qint32>(std::lround(elevation)));
    QCoreApplication::processEvents();

    // Starting at 2 makes the first pass run. The position is then rewritten until the reported
    // distance is 1 or less, or the passes or the link give out.
    double distance = 2;
    for (int pass = 0; distance > 1 && pass < MaxPositionPasses; ++pass) {
        link.setFS98PlaneLatitude(latitude);
        link.setFS98PlaneLongitude(longitude);
        distance = link.FS98GetDistance(latitude, longitude);
        if (link.lastError() != 0)
            break;
    }

    for (int i = 0; i < 3; ++i) {
        m_targets.delay();
        link.setFS98PlaneHeading(heading);
    }

    // Puts the aircraft at the ground altitude the simulator reports and reads it back, stopping
    // once the two are within 20 ft. The ground is read again on every pass, since it may differ
    // from the first reading.
    double ground = 0;
    for (int pass = 0; pass < SettlePasses; ++pass) {
        ground = link.FS98GroundAltitude();
        link.setFS98PlaneAltitude(static_cast<qint32>(std::lround(ground)));
        if (std::abs(link.FS98PlaneAltitude() - ground) <= 20)
            break;
    }
    // When the stored elevation and the reported ground disagree by more than 20 ft, the stored
    // one wins, with 5 ft to spare. With 433 stored and 400 reported the aircraft goes to 438;
    // with 420 reported the settled altitude stays.
    if (std::abs(elevation - ground) > 20) {
        link.setFS98PlaneAltitude(static_cast<qint32>(std::lround(elevation + 5)));
        link.setFS98Pause(true);
        link.setFS98Slew(false);
        for (int i = 0; i < 2; ++i) {
            link.setFS98Pause(false);
            link.setFS98Pause(false);
            link.setFS98Pause(true);
        }
    }
    link.setFS98Slew(false);
    for (int i = 0; i < 4; ++i)
        m_targets.delay();
    // Both paths end with the simulator paused and slew off, the aircraft standing on the runway.
    link.setFS98Pause(true);
}

void Takeoff::autotakeoff()
{
    SimbridgeControl &link = *m_targets.link;
    link.setFS98PlaneTrim(0);
    if (link.FS98PlaneIAS() >= 1) {
        // Only from a standstill.
        link.setFS98APMaster(false);
        link.setFS98PlaneTrim(0);
        return;
    }
    if (link.FS98GearPosition() == 0)
        link.setFS98GearPosition(1);
    // Disabled before events are processed further down, so a second choice of the menu item
    // cannot start another takeoff halfway through this one.
    m_targets.mpoptakeoff->setEnabled(false);
    // The course timers must not steer while the takeoff flies the aircraft; completeTakeoff or
    // crashEnding starts the one that is wanted afterwards.
    stopCourseTimers();

    link.setFS98PlaneBank(0);
    link.setFS98PlanePitch(0);
    link.setFS98FlapsPosition(0);
    link.setFS98ParkingBrake(false);
    link.setFS98LeftBrake(0);
    QCoreApplication::processEvents();
    link.setFS98RightBrake(0);
    QCoreApplication::processEvents();
    link.setFS98AileronPosition(0);
    link.setFS98ElevatorPosition(5);
    for (int pass = 0; pass < MaxTrimPasses; ++pass) {
        link.setFS98PlaneTrim(0);
        const qint16 trim = link.FS98PlaneTrim();
        if (trim == 0 || link.lastError() != 0)
            break;
    }
    for (int engine = 1; engine <= Engines; ++engine)
        link.setFS98Throttle(engine, 100);
    m_airborne = false;
    // Must be cleared before the timer starts. Left true from an earlier flight, it would make the
    // first tick on the ground end this takeoff as a landing.
    m_climbedAway = false;
    m_timtakeoff->start();
    m_targets.mpopcanceltakeoff->setEnabled(true);
}

// Leaves mpoptakeoff disabled, so state() reports Cancelled until setIdle enables it again, as the
// next placement does. The throttles stay as they are.
void Takeoff::canceltakeoff()
{
    SimbridgeControl &link = *m_targets.link;
    link.setFS98PlaneTrim(0);
    m_timtakeoff->stop();
    m_airborne = false;
    m_targets.mpopcanceltakeoff->setEnabled(false);
    link.setFS98APMaster(false);
}

void Takeoff::timtakeoff_Timer()
{
    SimbridgeControl &link = *m_targets.link;
    link.setFS98APHeadingHold(false);
    link.setFS98APMaster(true);
    // The crash test comes first, so a wreck on the ground is not taken for a takeoff roll or a
    // landing.
    if (link.FS98Crashed()) {
        crashEnding();
        return;
    }
    if (link.FS98OnTheGround()) {
        m_airborne = false;
        // Tells a landing from a bounce: a hop of 40 ft and back leaves m_climbedAway false, and
        // the roll simply goes on.
        if (m_climbedAway) {
            landedEnding();
            return;
        }
        if (link.FS98PlaneIAS() > 70 && link.FS98FlapsPosition() != FlapsTakeoff) {
            link.setFS98FlapsPosition(FlapsTakeoff);
            link.setFS98APVerticalSpeed(800);
        } else {
            link.setFS98APVerticalSpeed(300);
        }
        link.setFS98APAltitudeHold(true);
        return;
    }
    m_airborne = true;
    // Once true this stays true for the whole takeoff, however low the aircraft comes back. With
    // the ground at 400 ft, 500 is not enough and 501 is.
    m_climbedAway =
        m_climbedAway || link.FS98PlaneAltitude() > link.FS98GroundAltitude() + LandedAfterFeet;
    climbOut(link.FS98PlaneIAS());
}

void Takeoff::climbOut(double ias)
{
    SimbridgeControl &link = *m_targets.link;
    // Empty means leave the autopilot's climb alone: 99 knots gives 800, 100 gives 1200 and 151
    // gives 1500, while at exactly 150 the rate set earlier stands.
    std::optional<float> climb;
    if (ias < 100)
        climb = 800;
    else if (ias < 150)
        climb = 1200;
    else if (ias > 150)
        climb = 1500;
    if (climb) {
        link.setFS98APVerticalSpeed(*climb);
        link.setFS98APAltitudeHold(true);
    }

    // Each step runs whatever became of the one before; the ground is read afresh
    // for each test.
    link.setFS98APAltitude(link.FS98GroundAltitude() + 2000);
    // With the ground at 400 ft, the flaps come up above 450 and the gear above 900. Each is
    // written only while its reading shows there is something to retract.
    if (link.FS98PlaneAltitude() > link.FS98GroundAltitude() + 500 && link.FS98GearPosition() == 1)
        link.setFS98GearPosition(0);
    if (link.FS98PlaneAltitude() > link.FS98GroundAltitude() + 50 && link.FS98FlapsPosition() != 0)
        link.setFS98FlapsPosition(0);
    // The limit of 1900 ft lies below the autopilot's target of 2000 ft above the ground, so the
    // handover is reached before that target altitude.
    if (link.FS98PlaneAltitude() > link.FS98GroundAltitude() + ClimbOutFeet)
        completeTakeoff();
    // Also runs on the tick that has just completed the takeoff, after the next timer was started.
    if (m_handover.throttle)
        m_handover.throttle();
}

void Takeoff::completeTakeoff()
{
    SimbridgeControl &link = *m_targets.link;
    link.setFS98APVerticalSpeed(0);
    link.setFS98APAltitudeHold(false);
    // The takeoff timer stops before a course timer starts, so the two never drive the autopilot
    // together.
    setIdle();
    link.setFS98PlaneTrim(0);
    switch (headingmode()) {
    case HeadingMode::FlyMe:
        startTimer(m_handover.timflyme);
        break;
    case HeadingMode::LandMe:
        startTimer(m_handover.timlandme);
        break;
    // With nobody taking over, the autopilot is released; in the two modes above its master stays
    // on for the timer that follows.
    default:
        link.setFS98APMaster(false);
        break;
    }
}

// Unlike completeTakeoff, this starts no course timer whatever the heading mode, because the
// flight is over.
void Takeoff::landedEnding()
{
    SimbridgeControl &link = *m_targets.link;
    link.setFS98APVerticalSpeed(0);
    link.setFS98APAltitudeHold(false);
    setIdle();
    link.setFS98APMaster(false);
}

QString Takeoff::crashTitle()
{
    return QStringLiteral("'Navoria' - missed takeoff");
}

QString Takeoff::crashText()
{
    return QStringLiteral(
        "Sorry, your plane has crashed during auto takeoff.  If the plane headed off the side of "
        "the runway, try making small adjustment to the Aileronnext time to help 'Navoria' keep "
        "the plane on the runway.");
}

void Takeoff::crashEnding()
{
    SimbridgeControl &link = *m_targets.link;
    // The timer stops first so that no tick runs while the message is open.
    m_timtakeoff->stop();
    link.setFS98Pause(true);
    messagebox(m_targets.mainScreen, crashText(), boxstyle::Information | boxstyle::OkOnly,
               crashTitle());
    link.setFS98Pause(false);
    link.setFS98APVerticalSpeed(0);
    link.setFS98APAltitudeHold(false);
    // Comes only after the message is closed, so mpoptakeoff stays disabled and no new takeoff can
    // be chosen from it while the message is open.
    setIdle();
    link.setFS98PlaneTrim(0);
    link.setFS98APMaster(false);
    const HeadingMode mode = headingmode();
    if (mode != HeadingMode::FlyMe && mode == HeadingMode::LandMe)
        startTimer(m_handover.timlandme);
    else
        startTimer(m_handover.timflyme);
}
