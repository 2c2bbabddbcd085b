// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the course is shown beside the main screen (the heading strip): the
// main screen hands over the heading and distance it has computed and the
// destination as its panel shows it, and the display shows them in its own
// controls. The main screen never touches the display's controls.

#include <QString>
#include <QStringList>

// The destination's details as the destination panel shows them.
struct DestinationTexts
{
    QString area;
    QString name;
    QString height;  // the runway elevation and its unit: "79 Feet above sea level"
    int runway = -1; // the chosen entry of the runway list; -1 for none
    QString runwayheading;
    QString runwayils;
    QString runwaytype;
    QString controltower;
};

class RouteDisplay
{
public:
    virtual ~RouteDisplay() = default;

    // The heading and distance texts as the main screen shows them ("90 Deg", "20.5 NM").
    virtual void showFigures(const QString &heading, const QString &distance) = 0;
    virtual void showDestination(const DestinationTexts &destination) = 0;
    // The destination is entered by hand: note stands in place of its area, and
    // its name, runway details and runway choice are cleared; the height stays.
    virtual void showManualDestination(const QString &note) = 0;
    // The destination's runways, in place of the list shown, and the one chosen.
    virtual void listRunways(const QStringList &runways) = 0;
    virtual void chooseRunway(int index) = 0;
    // The simulator has gone (true) or is back (false).
    virtual void simulatorgone(bool gone) = 0;
};
