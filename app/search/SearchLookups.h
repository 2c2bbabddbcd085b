// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conditions and lookups of the location searches. Conditions are composed
// by the program from what the pilot ticked; every value they compare against,
// and every text the pilot typed, is bound as a parameter.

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

// The fragments a criteria search leaves behind. Each is empty or a run of
// " AND ..." conditions on Locations and Runways, ready to follow a WHERE.
struct CriteriaConditions
{
    SqlCondition dest;   // kind and place conditions, also the area lookup's
    SqlCondition runway; // the runway conditions alone (ILS, runway type)
    SqlCondition area;   // the area of a nearest search
};

CriteriaConditions composeCriteria(const CriteriaChoice &choice);

// Two conditions joined with "AND".
SqlCondition joined(const SqlCondition &first, const SqlCondition &second);

// The distinct areas of active places that meet conditions, through the join of
// Locations and Runways; nullopt with the reason in error when the lookup fails.
std::optional<QStringList> criteriaAreas(const QSqlDatabase &db, const SqlCondition &conditions,
                                         QString *error);

// The distinct ids of the same join under conditions, ascending.
std::optional<std::vector<int>> criteriaCandidates(const QSqlDatabase &db,
                                                   const SqlCondition &conditions, QString *error);

// Names of active places of one kind that match pattern (whole name, any case).
// No join with Runways: places without runway rows are found too.
std::optional<QStringList> namesByPattern(const QSqlDatabase &db, const QString &pattern,
                                          bool isairport, QString *error);

// The area of the first active place (lowest id) with exactly this name.
std::optional<QString> areaByName(const QSqlDatabase &db, const QString &name);
