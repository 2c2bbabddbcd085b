// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables of a location store: created by the data tool and the tests,
// checked when the program opens a store.

#include <QSqlDatabase>
#include <QString>

// Creates the tables Locations, Runways and Locnumber (with its one row) in an
// empty database. Returns false and fills error when a statement fails.
bool createLocationTables(QSqlDatabase &db, QString *error);

// True when db holds the three tables with every field the program reads;
// otherwise false with a sentence naming what is missing.
bool hasLocationTables(const QSqlDatabase &db, QString *error);
