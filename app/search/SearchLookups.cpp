// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchLookups.h"

#include "store/LocationStore.h"
#include "store/WildcardPattern.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Damaged rows are left out here as in every list of the store.
const QString Join = QStringLiteral(" FROM Locations INNER JOIN Runways"
                                    " ON Locations.locid = Runways.LocID"
                                    " WHERE Locations.active <> 0 AND ") +
                     usableLocationCondition(QStringLiteral("Locations.")) +
                     QStringLiteral(" AND ") + usableRunwayCondition(QStringLiteral("Runways."));
const QString UsableLocation = usableLocationCondition(QString());

void add(SqlCondition &to, const QString &text, const QVariant &value)
{
    to.text += QStringLiteral(" AND ") + text;
    to.values.append(value);
}

QString matchOn(const char *field)
{
    return QStringLiteral("%1(%2, ?) <> 0")
        .arg(QLatin1String(WildcardFunctionName), QLatin1String(field));
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

CriteriaConditions composeCriteria(const CriteriaChoice &choice)
{
    CriteriaConditions c;
    if (choice.kind == CriteriaChoice::Airports)
        add(c.dest, QStringLiteral("Locations.isairport <> ?"), 0);
    else if (choice.kind == CriteriaChoice::NonAirports)
        add(c.dest, QStringLiteral("Locations.isairport = ?"), 0);
    if (choice.kind == CriteriaChoice::Airports) {
        if (choice.fuel)
            add(c.dest, QStringLiteral("Locations.hasfuel <> ?"), 0);
        if (choice.ils) {
            add(c.dest, matchOn("Runways.runwayils"), QStringLiteral("###.##"));
            add(c.runway, matchOn("Runways.runwayils"), QStringLiteral("###.##"));
        }
        if (choice.tower)
            add(c.dest, matchOn("Locations.controltower"), QStringLiteral("###.###"));
        if (choice.runwayType) {
            // A type chosen from the list stands for itself.
            const QString type = literalPattern(choice.runwayTypeText);
            add(c.dest, matchOn("Runways.runwaytype"), type);
            add(c.runway, matchOn("Runways.runwaytype"), type);
        }
    }
    if (choice.nearest && choice.inArea)
        add(c.area, matchOn("Locations.area"), literalPattern(choice.areaText));
    return c;
}

SqlCondition joined(const SqlCondition &first, const SqlCondition &second)
{
    return {first.text + second.text, first.values + second.values};
}

std::optional<QStringList> criteriaAreas(const QSqlDatabase &db, const SqlCondition &conditions,
                                         QString *error)
{
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT DISTINCT Locations.area") + Join + conditions.text,
             conditions.values, error))
        return std::nullopt;
    QStringList areas;
    while (query.next())
        areas.append(query.value(0).toString());
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return areas;
}

std::optional<std::vector<int>> criteriaCandidates(const QSqlDatabase &db,
                                                   const SqlCondition &conditions, QString *error)
{
    QSqlQuery query(db);
    if (!run(query,
             QStringLiteral("SELECT DISTINCT Locations.locid") + Join + conditions.text +
                 QStringLiteral(" ORDER BY Locations.locid"),
             conditions.values, error))
        return std::nullopt;
    std::vector<int> ids;
    while (query.next())
        ids.push_back(query.value(0).toInt());
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return ids;
}

std::optional<QStringList> namesByPattern(const QSqlDatabase &db, const QString &pattern,
                                          bool isairport, QString *error)
{
    QSqlQuery query(db);
    if (!run(query,
             // The cheap tests first, so only usable places of the kind are matched.
             QStringLiteral("SELECT Name FROM Locations WHERE active <> 0"
                            " AND (isairport <> 0) = ? AND %2 AND %1(Name, ?) <> 0")
                 .arg(QLatin1String(WildcardFunctionName), UsableLocation),
             {isairport ? 1 : 0, pattern}, error))
        return std::nullopt;
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return names;
}

std::optional<QString> areaByName(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery query(db);
    if (!run(query,
             QStringLiteral("SELECT area FROM Locations WHERE Name = ? AND active <> 0 AND %1"
                            " ORDER BY locid")
                 .arg(UsableLocation),
             {name}, nullptr) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toString();
}
