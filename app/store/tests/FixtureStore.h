// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small location store for tests, written into a temporary folder:
//   England:  1 "[London] Heathrow"   airport, fuel, tower 118.500, runways 09L 27R
//             2 "[Oxford] Kidlington" airport, no fuel, empty tower, runway 01 (Grass)
//             3 "[Daventry] VOR"      other place, no runway rows
//             4 "[Bristol] Filton"    airport, not active
//   Australia - New South Wales:
//             7 "[Sydney] Kingsford Smith" airport, runway 16R
// Highestlocid is 10, above every id in use.

#include "store/LocationCache.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What a load reported of its progress.
class RecordingProgress : public ProgressDisplay
{
public:
    void setProgressRange(int maximum) override { this->maximum = maximum; }
    void setProgressValue(int value) override { values.append(value); }
    void showProgress() override { ++shown; }

    int maximum = -1;
    int shown = 0;
    QList<int> values;
};

// Runs sql on db, warning with SQLite's reason when it fails.
bool execute(const QSqlDatabase &db, const QString &sql);

// Writes the store as folder + "Locations.mdb"; returns its path, or an empty
// text when it could not be written.
QString writeFixtureStore(const QString &folder);

// Everything a cache holds, a line a place, then its areas and damaged-row
// counts: two caches compare equal as texts when they answer every lookup alike.
QStringList cacheContents(const LocationCache &cache);
