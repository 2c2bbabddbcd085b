// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conditions and lookups of the location searches. Conditions are composed
// by the program from what the pilot ticked; every value they compare against,
// and every text the pilot typed, is bound as a parameter. The criteria search
// itself answers from the cache, which holds what its conditions ask of every
// usable place and runway row.

#include "store/LocationCache.h"
#include "store/LocationRecords.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the criteria panel asks for.
struct CriteriaChoice
{
    enum Kind
    {
        Airports,
        NonAirports,
        Both
    };
    Kind kind = Airports;
    // Airports only: ignored for the other kinds.
    bool fuel = false;
    bool ils = false;
    bool tower = false;
    bool runwayType = false;
    QString runwayTypeText;
    // A nearest search, optionally within one area.
    bool nearest = false;
    bool inArea = false;
    QString areaText;
};

// The fragments a criteria search leaves behind for the destination lists. Each
// is empty or a run of " AND ..." conditions on Locations and Runways, ready to
// follow a WHERE.
struct CriteriaConditions
{
    SqlCondition dest;   // kind and place conditions
    SqlCondition runway; // the runway conditions alone (ILS, runway type)
};

CriteriaConditions composeCriteria(const CriteriaChoice &choice);

// The area lookup: the distinct areas of the cached places that meet the kind
// and airport conditions, a place qualifying when one of its usable runway rows
// meets every runway condition; in the order of their first place's id.
QStringList criteriaAreas(const LocationCache &cache, const CriteriaChoice &choice);

// The candidate lookup: the ids of the same places, ascending, in a nearest
// search only those whose area is the one chosen under "Location is in:-".
std::vector<int> criteriaCandidates(const LocationCache &cache, const CriteriaChoice &choice);

// Names of active places of one kind that match pattern (whole name, any case).
// No join with Runways: places without runway rows are found too.
std::optional<QStringList> namesByPattern(const QSqlDatabase &db, const QString &pattern,
                                          bool isairport, QString *error);

// The area of the first active place (lowest id) with exactly this name.
std::optional<QString> areaByName(const QSqlDatabase &db, const QString &name);
