// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control-tower dialog on the main screen's first page: the tower view ahead
// of the aircraft, at the destination, and the fly-past that keeps moving the
// view ahead so that the aircraft keeps flying past the viewer.

#include "nav/LongitudeFeet.h"
#include "seams/RoutePlace.h"

#include <QFrame>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;
class LocationStore;
class SimbridgeControl;

// What the dialog acts on, so that tests can give a plain panel and doubles.
struct TowerTargets
{
    SimbridgeControl *link = nullptr;
    const LongitudeFeetTable *longitudefeet = nullptr;
    // A uniform random number in [0, 1): which side of the track the view goes.
    std::function<double()> random;
    // The destination as the main screen shows it, and the store of its runways.
    std::function<RoutePlaceTexts()> destination;
    LocationStore *store = nullptr;
    // The simulator window's checks; each leaves simavailable as it returns it.
    std::function<bool()> minimisedcheck;
    std::function<bool()> checkfordialog;
    // The strip's "At destination", unavailable during the fly-past; may be null.
    QAction *mpopctowerd = nullptr;
};

class picctview : public QFrame
{
    Q_OBJECT

public:
    static constexpr int FlybyTickMs = 1000;
    // Indexes of the controls.
    static constexpr int Here = 0, Destination = 1, Show = 2, Remove = 3;
    static constexpr int HeightHere = 0, HeightDestination = 1, LeadTime = 10;

    // The dialog's place on the main screen's first page, in twips: over the
    // destination panel and beside the side column.
    static constexpr double Left = 1700, Top = 240, Width = 4300, Height = 3960;

    picctview(TowerTargets targets, QWidget *parent);

    void cmdsettower_Click(int index);
    void cmdflyby_Click(int index);
    void scrctaltitude_Change(int index);
    void timflyby_Timer();

    // The view ahead of the aircraft and the view at the destination.
    void settowerc(double timetopass, double offsetinfeet);
    void settowerd();
    // The lead time in seconds as lblctaltitude(10) shows it.
    double leadtime() const;

    QPushButton *cmdsettower(int index) const;
    QPushButton *cmdflyby(int index) const { return m_cmdflyby.at(static_cast<size_t>(index)); }
    QScrollBar *scrctaltitude(int index) const;
    QLabel *lblctaltitude(int index) const;
    QWidget *picctsettings() const { return m_picctsettings; }
    QTimer *timflyby() const { return m_timflyby; }
    // The fly-past's tick counter, kept from tick to tick and across stops.
    float flybyticks() const { return m_flybyticks; }
    // True while cmdflyby(0), the stop button, is the one on top.
    bool flybyRunning() const { return m_flybyOnTop == 0; }

private:
    void build();
    QScrollBar *placeBar(QWidget *parent, int index, int top, int bottom, int value, double left,
                         double topTwips);
    static size_t slot(int index);

    TowerTargets m_targets;
    std::array<QPushButton *, 4> m_cmdsettower{};
    std::array<QPushButton *, 2> m_cmdflyby{};
    std::array<QScrollBar *, 3> m_scrctaltitude{};
    std::array<QLabel *, 3> m_lblctaltitude{};
    QWidget *m_picctsettings = nullptr;
    QTimer *m_timflyby = nullptr;
    float m_flybyticks = 0;
    int m_flybyOnTop = 1;
};
