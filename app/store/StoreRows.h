// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading rows of Locations and Runways: the fields each table is selected by,
// in the order the readers take them, so that every screen reads a row alike.

#include "store/LocationRecords.h"

#include <QString>

class QSqlQuery;

// The fields of a location and of a runway, comma-separated, for a SELECT.
QString locationFields();
QString runwayFields();

// The row at the query's current record, its fields starting at column first.
locationrecord locationAt(const QSqlQuery &query, int first = 0);
runwayrecord runwayAt(const QSqlQuery &query, int first = 0);
