// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Onto the departure runway and into the air: the DEPARTURE button's runway
// placement and the automatic takeoff flown by a one-second state machine that
// hands over to the course following when the aircraft is 1900 ft up.

#include "HeadingMode.h"
#include "store/LocationRecords.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QPushButton;
class QTimer;
class QWidget;
class SimbridgeControl;

// Where the takeoff hands the aircraft on: the course following's options, its
// timers and its throttle rule. Unset members read as Manual and no timers.
struct CourseHandover
{
    std::function<HeadingMode()> headingmode;
    std::function<QTimer *()> timflyme;
    std::function<QTimer *()> timlandme;
    // Sets the throttles for the climb (the course following's throttle rule).
    std::function<void()> throttle;
};

// What the takeoff acts on, so that tests can give plain widgets and doubles.
struct TakeoffTargets
{
    SimbridgeControl *link = nullptr; // the main screen's link
    QWidget *mainScreen = nullptr;    // hidden during placement; owns the crash message
    QPushButton *sspflyfrom = nullptr;
    QAction *mpoptakeoff = nullptr;
    QAction *mpopcanceltakeoff = nullptr;
    // The simulator's window: the minimised check and the speed-to-zero command,
    // both leaving simavailable as they found it; simunavailable clears it.
    std::function<bool()> minimisedcheck;
    std::function<bool()> speedtozero;
    std::function<void()> simunavailable;
    // True when the departure is an airport with at least one runway listed.
    std::function<bool()> departureHasRunways;
    // The runway chosen for the departure, looked up in the store.
    std::function<std::optional<runwayrecord>()> departureRunway;
    // Magnetic variation in degrees east at a latitude and longitude.
    std::function<double(double, double)> variation;
    // The short blocking pause between commands to the simulator.
    std::function<void()> delay;
};

enum class TakeoffState
{
    Idle,
    GroundRoll,
    ClimbOut,
    Cancelled,
    Interrupted
};

class Takeoff : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 1000;
    // The placement re-writes the position until the simulator reports the aircraft
    // within a mile of the runway point, at most this many times; the trim of the
    // takeoff is written until it reads back 0, at most this many times. Either
    // loop also ends at once when the link reports a fault (a simulator that has
    // gone quiet fails each access after the link's six-second limit).
    static constexpr int MaxPositionPasses = 50;
    static constexpr int MaxTrimPasses = 50;
    static constexpr int SettlePasses = 5;
    static constexpr double ClimbOutFeet = 1900;
    // Back on the ground after climbing this far above it, the aircraft has
    // landed (a landing armed elsewhere took it down): the takeoff is over.
    static constexpr double LandedAfterFeet = 100;

    Takeoff(TakeoffTargets targets, QObject *parent = nullptr);

    void setHandover(CourseHandover handover);
    QTimer *timtakeoff() const { return m_timtakeoff; }
    TakeoffState state() const;

    // The DEPARTURE button: stop, set up and place the aircraft on the runway.
    void sspflyfrom_Click();
    void putonrunway();
    // "Get this baby off the ground" and "Cancel auto takeoff".
    void autotakeoff();
    void canceltakeoff();
    void timtakeoff_Timer();

    // The true heading of a runway from its magnetic heading and the variation
    // (east positive).
    static double trueHeading(double magnetic, double variation);
    static QString crashTitle();
    static QString crashText();

private:
    void setIdle();
    void crashEnding();
    void landedEnding();
    void climbOut(double ias);
    void completeTakeoff();
    void startTimer(const std::function<QTimer *()> &timer);
    void stopCourseTimers();
    HeadingMode headingmode() const;

    TakeoffTargets m_targets;
    CourseHandover m_handover;
    QTimer *m_timtakeoff;
    bool m_airborne = false;
    bool m_climbedAway = false; // more than LandedAfterFeet above the ground in this takeoff
};
