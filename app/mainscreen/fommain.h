// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen: two pages, the departure and destination panels, and the
// heading and distance between them.

#include "kit/DesignLayout.h"
#include "kit/ProgramFlags.h"
#include "nav/MagneticModel.h"
#include "RoutePanel.h"
#include "seams/RouteFigures.h"
#include "seams/SearchView.h"
#include "seams/StripView.h"
#include "store/LocationCache.h"
#include "store/LocationStore.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class AccessKeysFrame;
class QComboBox;
class QLabel;
class QPushButton;
class CourseFollowing;
class Hintlatch;
class SimbridgeControl;

// The state the screen shares with its searches (SearchState) is the screen's own.
class fommain : public QWidget, public SearchState
{
    Q_OBJECT

public:
    // The panels that open over the first page belong to the search; addOverlays
    // builds them where they stand among the screen's own controls, which keeps
    // the stacking, the layout and the tab order as designed.
    using Overlays = std::function<void(fommain &)>;
    fommain(ProgramFlags &flags, StripView strip, const Overlays &addOverlays = {},
            QWidget *parent = nullptr);

    // Prepares the screen: opens the store and loads the magnetic model. A
    // failing step is skipped and the next one runs.
    void load();

    // Builds the cache of active locations with the progress shown on progress,
    // then fills the area lists and both panels from it.
    bool loaddata(ProgressDisplay &progress, QString *error);
    // Brings the cache up to date after the maintenance screen's changes.
    bool reloaddata(const ChangedPlaces &changed, ProgressDisplay &progress, QString *error);

    // Refills the area lists and both panels' place lists after the store was
    // amended, so an added place can be chosen at once and a deleted one is gone.
    void refilllists();

    // Heading and distance from the two panels' position fields to lblcourse and
    // lbldist here and on the heading strip.
    void calculate();

    void getlat(double latitude);
    void getlon(double longitude);
    void clsfromdetails() { clearPanel(Departure); }
    void clstodetails() { clearPanel(Destination); }
    void fillfromdetails(const locationrecord &row) { fillPanel(Departure, row); }
    void filltodetails(const locationrecord &row) { fillPanel(Destination, row); }
    void makedest(const QString &area, const QString &name, const QString &question);
    // Makes the named place the departure as choosing it in the departure's lists
    // does; false when the lists do not offer it (a place without runways).
    bool makedeparture(const QString &area, const QString &name);
    // Reads the aircraft's position into the departure's fields while the
    // simulator is available.
    void getcurlocation();
    void cmdgetposition_Click();
    // The simulator has gone (true) or is back (false): the departure's caption
    // and the heading strip say so.
    void simulatorgone(bool gone);
    void updatedetails();

    void cmdpage_Click(int index);
    void cmdtips_Click(int index);
    void cmdcalc_Click() { calculate(); }

    // Selecting an entry runs the list's handler, as a pick by the user does.
    void selectEntry(QComboBox *list, int index);

    const RoutePanel &panel(RouteEnd end) const { return m_panels[end]; }
    // A route end's place as its panel shows it.
    RoutePlaceTexts place(RouteEnd end) const { return m_panels[end].placeTexts(routelocid[end]); }
    // The heading and distance as lblcourse and lbldist show them.
    RouteFigures figures() const;
    QLabel *lblcourse() const { return m_lblcourse; }
    QLabel *lbldist() const { return m_lbldist; }
    QPushButton *cmdpage(int index) const { return m_cmdpage[static_cast<size_t>(index - 1)]; }
    QWidget *picpage(int index) const { return m_picpage[static_cast<size_t>(index - 1)]; }
    QPushButton *cmdtips(int index) const { return m_cmdtips[static_cast<size_t>(index)]; }
    QPushButton *cmdfind() const { return m_cmdfind; }
    QWidget *picmain() const { return m_picmain; }
    Hintlatch *tpsmain() const { return m_tpsmain; }
    QPushButton *cmdgetposition() const { return m_cmdgetposition; }
    QPushButton *ribrunwaylimit() const { return m_ribrunwaylimit; }
    AccessKeysFrame *accesskeys() const { return m_accesskeys; }

    // Course following on the second page: the heading options, their timers
    // and the aircraft watch.
    CourseFollowing &coursefollowing() const { return *m_coursefollowing; }

    // The main screen's link to the simulator; every simulator access goes through it.
    SimbridgeControl *simbridge() const { return m_simbridge; }
    LocationStore &datlocations() { return m_datlocations; }
    LocationStore &datfind() { return m_datfind; }
    const LocationCache &cache() const { return m_cache; }
    MagneticModel &magmodel() { return m_magmodel; }
    const DesignLayout &designlayout() const { return m_designlayout; }

    // The places the panels name, and whether the destination's runways are limited.
    std::array<int, 2> routelocid{};
    bool runwaylimit = false;

Q_SIGNALS:
    // The map button was pressed: the program's assembly opens the map.
    void maprequested();
    // The store's active areas, listed as the panels' area lists are filled; the
    // search's area list takes them before the panels do.
    void areasListed(const QStringList &areas);
    // Every list has been refilled after the store was amended.
    void listsRefilled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFrame(const Overlays &addOverlays);
    void buildBottomRow(QWidget *picmain);
    void buildSideColumn(QWidget *page);
    void buildHeadingPage(QWidget *page);
    void connectPanel(RouteEnd end);

    void fillAreaLists(const QStringList &areas);
    void selectStartPlaces();

    // Panel routines.
    void clearPanel(RouteEnd end);
    void fillPanel(RouteEnd end, const locationrecord &row);
    void showPosition(RouteEnd end, const MinuteCoordinate &latitude,
                      const MinuteCoordinate &longitude, const std::optional<int> &elevation);
    void setLetter(QLabel *label, const QString &letter);
    void showCoordinate(QLabel *letter, QLabel *degrees, QLabel *minutes, QLabel *hundredths,
                        const MinuteCoordinate &value);
    void listRunways(RouteEnd end, int locid);
    void setBarsFromFields(RouteEnd end);
    void setHeader(RouteEnd end, const QString &text);

    // Handlers of the panels' controls.
    void cboareas_Click(RouteEnd end);
    void cbolocations_Click(RouteEnd end);
    void cborunways_Click(RouteEnd end);
    void ribposition_Click(RouteEnd end);
    void ribrunwaylimit_Click();
    void cmdnorthsouth_Click(RouteEnd end);
    void cmdwesteast_Click(RouteEnd end);
    void optmanlocation_Click(RouteEnd end);
    void optdatalocation_Click(RouteEnd end);

    ProgramFlags &m_flags;
    StripView m_strip;
    LocationStore m_datlocations;
    LocationStore m_datfind;
    LocationCache m_cache;
    MagneticModel m_magmodel;
    DesignLayout m_designlayout;

    QWidget *m_picresize = nullptr;
    SimbridgeControl *m_simbridge = nullptr;
    CourseFollowing *m_coursefollowing = nullptr;
    QWidget *m_picmain = nullptr;
    std::array<QPushButton *, 2> m_cmdpage{};
    std::array<QWidget *, 2> m_picpage{};
    std::array<QPushButton *, 2> m_cmdtips{};
    Hintlatch *m_tpsmain = nullptr;
    QLabel *m_lblcourse = nullptr;
    QLabel *m_lbldist = nullptr;
    QPushButton *m_cmdfind = nullptr;
    QPushButton *m_cmdgetposition = nullptr;
    QPushButton *m_ribrunwaylimit = nullptr;
    std::array<RoutePanel, 2> m_panels;
    // The elevation of the place last shown in each panel; the departure's label
    // follows the aircraft en route, and the course following still needs the field's.
    std::array<std::optional<int>, 2> m_fieldelevation{};
    AccessKeysFrame *m_accesskeys = nullptr;
};
