// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the main screen's two panels, departure or destination: the controls
// that choose a place from the store or take a position entered by hand.

#include "seams/RoutePlace.h"

#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

enum RouteEnd
{
    Departure = 0,
    Destination = 1
};

struct RoutePanel
{
    QPushButton *header = nullptr; // sspflyfrom or sspflyto
    QComboBox *cboareas = nullptr;
    QComboBox *cbolocations = nullptr;
    QWidget *piclocation = nullptr;
    QLabel *Label18 = nullptr; // "Now in manual mode"
    QLabel *lblposition = nullptr;
    QWidget *piclonglat = nullptr;
    QLabel *lblnorthsouth = nullptr;
    QLabel *lblnorthsouthd = nullptr;
    QLabel *lblnorthsouthm = nullptr;
    QLabel *lblnorthsouths = nullptr;
    QLabel *lblwesteast = nullptr;
    QLabel *lblwesteastd = nullptr;
    QLabel *lblwesteastm = nullptr;
    QLabel *lblwesteasts = nullptr;
    QPushButton *cmdnorthsouth = nullptr;
    QPushButton *cmdwesteast = nullptr;
    QScrollBar *scrnorthsouthh = nullptr;
    QScrollBar *scrnorthsouthm = nullptr;
    QScrollBar *scrnorthsouths = nullptr;
    QScrollBar *scrwesteasth = nullptr;
    QScrollBar *scrwesteastm = nullptr;
    QScrollBar *scrwesteasts = nullptr;
    QPushButton *ribposition = nullptr;
    QLabel *lblrunwayelev = nullptr;
    QWidget *frmairport = nullptr;
    QLabel *lblcontrol = nullptr;
    QLabel *lblfuel = nullptr;
    QComboBox *cborunways = nullptr;
    QLabel *lblrunwayhead = nullptr;
    QLabel *lblrunwaytype = nullptr;
    QLabel *lblrunwaylength = nullptr;
    QLabel *lblrunwayils = nullptr;
    QLabel *lblairportvor = nullptr;
    QRadioButton *optdatalocation = nullptr;
    QRadioButton *optmanlocation = nullptr;

    // A field and the scroll bar that sets it, for the six manual-entry pairs.
    struct ManualField
    {
        QLabel *field;
        QScrollBar *bar;
    };
    std::array<ManualField, 6> manualFields() const;

    // The place as the panel shows it; locid is the place's id in the store.
    RoutePlaceTexts placeTexts(int locid) const;
};

// What a cleared panel says in place of a position.
QString noPositionText();

// Builds the panel for one RouteEnd inside page at its design place. The
// departure panel also gets cmdgetposition, the destination panel cmdfind and
// ribrunwaylimit(1); those are returned through the out parameters.
RoutePanel buildRoutePanel(QWidget *page, RouteEnd end, QPushButton **extraButton,
                           QPushButton **runwayLimit);
