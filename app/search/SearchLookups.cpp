// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchLookups.h"

#include "store/LocationStore.h"
#include "store/WildcardPattern.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Answers the criteria search from the cache and the name lookups from the database, and composes
// the same criteria as SQL fragments. Both criteria routes first pass the choice through
// counted(), so ticks that do not apply drop out alike; CriteriaMatch then tests cached rows for
// criteriaAreas() and criteriaCandidates(), while composeCriteria() builds text with bound values.
// A condition added to one route has to be added to the other, or the two select different places.
const QString UsableLocation = usableLocationCondition(QString());
const QString IlsPattern = QStringLiteral("###.##");
const QString TowerPattern = QStringLiteral("###.###");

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

// Binds by position, so values must follow the order of the ? marks in sql. A failed prepare or
// exec ends in false, with the reason in error unless that is null.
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

// The choice as it counts: airport ticks only for airports, and the area only
// in a nearest search.
CriteriaChoice counted(CriteriaChoice choice)
{
    if (choice.kind != CriteriaChoice::Airports)
        choice.fuel = choice.ils = choice.tower = choice.runwayType = false;
    choice.inArea = choice.nearest && choice.inArea;
    return choice;
}

// A pattern compared as the store's wildcard function compares it: an empty
// field matches nothing.
class FieldPattern
{
public:
    // The pattern must compile, as the result is dereferenced at once; it is given only the two
    // constants above or the output of literalPattern().
    explicit FieldPattern(const QString &pattern)
        : m_pattern(*WildcardPattern::compile(pattern))
    {}
    bool matches(const QString &field) const { return !field.isNull() && m_pattern.matches(field); }

private:
    WildcardPattern m_pattern;
};

// The conditions of a criteria search over the cache.
class CriteriaMatch
{
public:
    CriteriaMatch(const LocationCache &cache, const CriteriaChoice &choice)
        : m_cache(cache)
        , m_choice(counted(choice))
    {
        if (m_choice.tower)
            m_tower.emplace(TowerPattern);
        if (m_choice.ils)
            m_ils.emplace(IlsPattern);
        if (m_choice.inArea)
            m_area.emplace(literalPattern(m_choice.areaText));
        if (m_choice.runwayType) {
            // The few distinct types are compared once, not on every runway row.
            const FieldPattern type(literalPattern(m_choice.runwayTypeText));
            // One entry per cached type, in the same order, since a runway row's runwaytype is the
            // index into this list.
            for (const QString &stored : cache.runwayTypes())
                m_typeMatches.push_back(type.matches(stored));
        }
    }

    // Whether the place meets the conditions; with area, the area condition too.
    bool matches(const CachedLocation &row, bool area) const
    {
        if ((m_choice.kind == CriteriaChoice::Airports && !row.airportField) ||
            (m_choice.kind == CriteriaChoice::NonAirports && !row.nonAirportField) ||
            (m_choice.fuel && !row.fuelField) || (m_tower && !m_tower->matches(row.controltower)) ||
            (area && m_area && !m_area->matches(row.area)))
            return false;
        // One runway row has to meet both runway conditions: with ILS on a first runway and the
        // chosen type only on a second, the place fails. A place without runway rows fails even
        // when no runway condition is set, as any_of over nothing is false. A negative runwaytype
        // never meets a type condition.
        const auto runs = m_cache.runwaysOf(row);
        return std::any_of(runs.begin(), runs.end(), [this](const CachedRunway &runway) {
            return (!m_ils || m_ils->matches(runway.runwayils)) &&
                   (!m_choice.runwayType ||
                    (runway.runwaytype >= 0 &&
                     m_typeMatches[static_cast<size_t>(runway.runwaytype)]));
        });
    }

private:
    const LocationCache &m_cache;
    const CriteriaChoice m_choice;
    std::optional<FieldPattern> m_tower;
    std::optional<FieldPattern> m_ils;
    std::optional<FieldPattern> m_area;
    std::vector<bool> m_typeMatches; // by index into the cache's runway types
};

} // namespace

CriteriaConditions composeCriteria(const CriteriaChoice &chosen)
{
    const CriteriaChoice choice = counted(chosen);
    CriteriaConditions c;
    if (choice.kind == CriteriaChoice::Airports)
        add(c.dest, QStringLiteral("Locations.isairport <> ?"), 0);
    else if (choice.kind == CriteriaChoice::NonAirports)
        add(c.dest, QStringLiteral("Locations.isairport = ?"), 0);
    if (choice.fuel)
        add(c.dest, QStringLiteral("Locations.hasfuel <> ?"), 0);
    if (choice.ils) {
        // ILS and runway type go into both fragments. For airports with just these two ticked,
        // dest binds 0, ###.## and the type in that order, and runway binds the last two.
        add(c.dest, matchOn("Runways.runwayils"), IlsPattern);
        add(c.runway, matchOn("Runways.runwayils"), IlsPattern);
    }
    if (choice.tower)
        add(c.dest, matchOn("Locations.controltower"), TowerPattern);
    if (choice.runwayType) {
        // A type chosen from the list stands for itself.
        const QString type = literalPattern(choice.runwayTypeText);
        add(c.dest, matchOn("Runways.runwaytype"), type);
        add(c.runway, matchOn("Runways.runwaytype"), type);
    }
    return c;
}

QStringList criteriaAreas(const LocationCache &cache, const CriteriaChoice &choice)
{
    const CriteriaMatch match(cache, choice);
    // The area test is left off, so the list keeps offering the other areas after one is chosen.
    return cache.areas([&match](const CachedLocation &row) { return match.matches(row, false); });
}

std::vector<int> criteriaCandidates(const LocationCache &cache, const CriteriaChoice &choice)
{
    const CriteriaMatch match(cache, choice);
    std::vector<int> ids;
    for (const CachedLocation &row : cache.locationcache()) {
        if (match.matches(row, true))
            ids.push_back(row.locid);
    }
    return ids;
}

std::optional<QStringList> namesByPattern(const QSqlDatabase &db, const QString &pattern,
                                          bool isairport, QString *error)
{
    QSqlQuery query(db);
    // The kind is bound before the pattern because its ? comes first. Any non-zero isairport
    // counts as 1 in the comparison.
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
    // next() returns false at the end and on an error alike; without this test a list cut short
    // would pass as complete.
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return names;
}

// A failed query and a name not found both give nullopt, and the error text is dropped.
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
