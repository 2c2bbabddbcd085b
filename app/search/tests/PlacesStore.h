// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A location store of places a test lays out itself, each with one runway row
// (or none), written into a folder as Locations.mdb.

#include <QString>
#include <QStringList>

#include <vector>

struct TestPlace
{
    int locid;
    QString area;
    QString name;
    double latitude;  // signed degrees
    double longitude; // signed degrees
    bool isairport = true;
    bool hasfuel = false;
    QString tower{};     // empty for none
    QString runwayils{}; // empty for none
    QString runwaytype = QStringLiteral("Asphalt");
    bool hasRunway = true;
};

// Writes the store; returns its path or an empty text when it could not be written.
QString writePlacesStore(const QString &folder, const std::vector<TestPlace> &places);

// A place north of (0, 0) at the given distance, under the 57.3 rule that
// makes one minute of latitude one nautical mile.
double latitudeForNm(double nm);
