// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Course following on the main screen's second page: the heading options and
// their timers, the autopilot and speed updates, the aircraft watch with its
// per-aircraft rules, and the hand-over to the simulator's landing.

#include "HeadingMode.h"
#include "kit/ProgramFlags.h"
#include "seams/RouteFigures.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;
class SimbridgeControl;

class CourseFollowing : public QObject
{
    Q_OBJECT

public:
    // Elevations in feet of the places chosen as departure and destination, not
    // of the aircraft's position that the departure follows en route; empty when
    // not known.
    struct FieldElevations
    {
        std::optional<int> departure;
        std::optional<int> destination;
    };

    // What course following takes from the screen around it.
    struct Services
    {
        std::function<bool()> flightsim;          // refreshes simavailable and returns it
        std::function<void()> getcurlocation;     // aircraft position into the departure
        std::function<void()> calculate;          // heading and distance into the labels
        std::function<QString()> currentaircraft; // title of the simulator's aircraft
        std::function<void()> showEnRoute;        // DEPARTURE caption "DEPARTURE - (EN ROUTE)"
        std::function<void()> letEventsRun;       // default QCoreApplication::processEvents()
        std::function<FieldElevations()> fieldelevations; // default: none known
        // Tells the screens that the simulator has gone (true) or is back (false).
        std::function<void(bool)> simulatorgone;
    };

    // The autopilot's climb rates in feet per minute below the target altitude:
    // rates the link accepts (it refuses more than 7000) and that every powered
    // aircraft can hold low down; the autopilot eases off higher up by itself.
    static constexpr float ApproachClimbRate = 500;
    static constexpr float CruiseClimbRate = 800;
    static constexpr float ApproachDescentRate = -1200;
    static constexpr float CruiseDescentRate = -850;
    static constexpr int ApproachHeight = 3000; // above the ground within 10 NM
    // The autopilot altitude never below this over the ground, nor en route over
    // the two fields, nor within the approach distance over the destination.
    static constexpr int LowestTargetHeight = 1000;
    static constexpr qint16 LandingFlaps = 6141;
    static constexpr int UpdateIntervalMs = 1000;
    static constexpr int AircraftWatchIntervalMs = 6000;

    // Builds the frames "Heading Options" and the aircraft status on page. The
    // link and the flags must outlive this object. figures are the main screen's
    // heading and distance: the autopilot steers by them, the landing checks them.
    CourseFollowing(ProgramFlags &flags, SimbridgeControl *link, RouteFigures figures,
                    QWidget *page, Services services, QObject *parent = nullptr);

    // The controls outside the frames that resetopts enables: the main screen's
    // buttons and the strip's menu items; mpopupdate is also governed by the
    // aircraft rules.
    void setResetTargets(QList<QWidget *> buttons, QList<QAction *> stripItems,
                         QAction *mpopupdate);
    // The automatic takeoff's timer, which Manual and AutoUpdate stop.
    void setTakeoffTimer(QTimer *timtakeoff) { m_timtakeoff = timtakeoff; }

    HeadingMode headingmode() const { return m_mode; }
    // Selects the mode's option, as a click on it would, and runs its steps.
    void setheadingmode(HeadingMode mode);

    QTimer *timupdate() const { return m_timupdate; }
    QTimer *timflyme() const { return m_timflyme; }
    QTimer *timlandme() const { return m_timlandme; }
    QTimer *timaircraft() const { return m_timaircraft; }

    // The update tick shared by the three mode timers.
    void updatetick_Timer();
    // The autopilot heading, altitude, vertical speed and speed from the labels.
    void newheading();
    // Speed hold: throttles towards 40 knots below the learned top speed.
    void throttle();
    // The aircraft watch: the loaded aircraft's title, and its rules when it changed.
    void timaircraft_Timer();
    // Enables and disables the options and the strip's heading update by the
    // aircraft in lblcurrentaircraft, leaving a mode that suits it.
    void aircraftrules();
    // Enables every option and the in-flight commands, and zeroes the elevator trim.
    void resetopts();
    // Pulses the simulator's landing switch, leaving it on.
    void landme();

    // The aircraft status while the simulator is not there.
    static QString notRunningText();
    // An update found the simulator gone; the aircraft watch looks for its return.
    bool simulatorgone() const { return m_simulatorgone; }

    bool apwason() const { return m_apwason; }
    QString lastaircraft() const { return m_lastaircraft; }

    QGroupBox *frmheadingopt() const { return m_frmheadingopt; }
    QRadioButton *option(HeadingMode mode) const;
    QFrame *picupdatetype() const { return m_picupdatetype; }
    QScrollBar *scrupdate() const { return m_scrupdate; }
    QLabel *lblupdate() const { return m_lblupdate; }
    QLabel *lblupdatefreq() const { return m_lblupdatefreq; }
    QFrame *picaltitude() const { return m_picaltitude; }
    QCheckBox *chkaltitude() const { return m_chkaltitude; }
    QFrame *picfeet() const { return m_picfeet; }
    QScrollBar *scrautoalt() const { return m_scrautoalt; }
    QLabel *lblautoalt() const { return m_lblautoalt; }
    QLabel *lblcurrentaircraft() const { return m_lblcurrentaircraft; }

private:
    void buildHeadingFrame(QWidget *page);
    void buildAircraftFrame(QWidget *page);
    void selectmode(HeadingMode mode);
    void landingcheck();
    bool takeoffRunning() const;
    void setSimulatorGone(bool gone);
    void approachAltitude(int ground, const FieldElevations &fields);
    void cruiseAltitude(int ground, const FieldElevations &fields);
    void scrupdate_Change(int value);
    void scrautoalt_Change(int value);
    void chkaltitude_Click(bool ticked);

    ProgramFlags &m_flags;
    SimbridgeControl *m_link;
    RouteFigures m_figures;
    Services m_services;
    HeadingMode m_mode = HeadingMode::Manual;
    bool m_apwason = false;
    bool m_simulatorgone = false;
    QString m_lastaircraft;

    QTimer *m_timupdate = nullptr;
    QTimer *m_timflyme = nullptr;
    QTimer *m_timlandme = nullptr;
    QTimer *m_timaircraft = nullptr;
    QTimer *m_timtakeoff = nullptr;
    QList<QWidget *> m_resetButtons;
    QList<QAction *> m_resetItems;
    QAction *m_mpopupdate = nullptr;

    QGroupBox *m_frmheadingopt = nullptr;
    QRadioButton *m_optmanually = nullptr;
    QRadioButton *m_optupdate = nullptr;
    QRadioButton *m_optflyme = nullptr;
    QRadioButton *m_optlandme = nullptr;
    QFrame *m_picupdatetype = nullptr;
    QScrollBar *m_scrupdate = nullptr;
    QLabel *m_lblupdate = nullptr;
    QLabel *m_lblupdatefreq = nullptr;
    QFrame *m_picaltitude = nullptr;
    QCheckBox *m_chkaltitude = nullptr;
    QFrame *m_picfeet = nullptr;
    QScrollBar *m_scrautoalt = nullptr;
    QLabel *m_lblautoalt = nullptr;
    QLabel *m_lblcurrentaircraft = nullptr;
};
