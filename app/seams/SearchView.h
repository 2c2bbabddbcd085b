// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen as its searches reach it: the screen their panels stand on,
// the route's lists, which they fill and choose from as the user does, the
// conditions and answers the screen shares with them, its store and cache, and
// its own routines for making a found place an end of the route. The program's
// assembly fills it from the main screen.

#include "RoutePlace.h"
#include "store/LocationRecords.h"

#include <QString>

#include <functional>

class LocationCache;
class LocationStore;
class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;
class SimbridgeControl;

// One route end's lists and its switch to a place from the store.
struct RouteLists
{
    QComboBox *cboareas = nullptr;
    QComboBox *cbolocations = nullptr;
    QComboBox *cborunways = nullptr;
    QRadioButton *optdatalocation = nullptr;
};

// What the main screen and its searches share.
struct SearchState
{
    SqlCondition destcriteria;   // the destination lists offer only places meeting it
    SqlCondition runwaycriteria; // and, with the runway limit on, only such runways
    // A nearest search is under way: its list decides the destination.
    bool nearestpending = false;
    // The destination before a search, put back when the search is left.
    QString priordestarea;
    QString priordestname;
    int lastanswer = 0; // the button of the last message box
};

struct SearchView
{
    QWidget *screen = nullptr;      // the panels stand on it; its boxes and waits are theirs
    QWidget *picmain = nullptr;     // disabled while a panel is open over it
    QPushButton *cmdfind = nullptr; // the destination's "Find"
    RouteLists departure;
    RouteLists destination;
    SearchState *state = nullptr;
    const LocationCache *cache = nullptr;
    LocationStore *datfind = nullptr; // the screen's store connection for searching
    SimbridgeControl *link = nullptr; // the screen's link to the simulator
    std::function<RoutePlaceTexts()> departurePlace;
    // The screen's own routines: the named place made the destination, asking
    // question when it falls outside the criteria; the course computed; the
    // destination's details cleared; an entry chosen in one of the lists.
    std::function<void(const QString &area, const QString &name, const QString &question)> makedest;
    std::function<void()> calculate;
    std::function<void()> clstodetails;
    std::function<void(QComboBox *list, int index)> selectEntry;
};
