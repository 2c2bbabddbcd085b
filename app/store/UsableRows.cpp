// SPDX-License-Identifier: GPL-3.0-or-later
#include "UsableRows.h"

#include "LocationStore.h"
#include "StoreLimits.h"

#include <sqlite3.h>

#include <cmath>

namespace {

// Range checks run by SQLite itself, so that every lookup leaves out a damaged
// row the same way and the lists never see it. A field passes when it is empty
// or when it holds a whole number (or a real) inside its range: text in a number
// field, a fraction where a whole number belongs and an out-of-range value fail.
// The texts are fixed by the program; nothing from outside is spliced in.
QString wholeIn(const QString &field, qint64 low, qint64 high)
{
    return QStringLiteral("(%1 IS NULL OR (CAST(%1 AS INTEGER) = %1 AND %1 BETWEEN %2 AND %3))")
        .arg(field)
        .arg(low)
        .arg(high);
}

QString realIn(const QString &field, qint64 limit)
{
    return QStringLiteral("(%1 IS NULL OR (CAST(%1 AS REAL) = %1 AND %1 BETWEEN -%2 AND %2))")
        .arg(field)
        .arg(limit);
}

bool within(double value, double low, double high)
{
    return low <= value && value <= high;
}

// The characters of a text value as SQL's length() counts them: up to the
// first NUL, a lead byte with the continuation bytes after it as one.
qint64 characters(sqlite3_value *value)
{
    const auto *text = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    qint64 count = 0;
    for (int i = 0; i < bytes && text[i] != 0; ++count) {
        if (text[i++] >= 0xC0) {
            while (i < bytes && (text[i] & 0xC0) == 0x80)
                ++i;
        }
    }
    return count;
}

} // namespace

const UsableRows &UsableRows::locations()
{
    static const UsableRows rules = [] {
        UsableRows r;
        const int locid = r.field("locid");
        r.m_rules.push_back({Rule::Present, {locid}});
        r.m_rules.push_back({Rule::Whole, {locid}, 1, MaxLocationId});
        r.addCoordinates();
        // A text no list can show in full is left out before it is ever read: a
        // name of megabytes would otherwise cost the lists seconds and the
        // program its memory.
        r.m_rules.push_back({Rule::Text, {r.field("area")}, 0, MaxAreaLength});
        r.m_rules.push_back({Rule::Text, {r.field("Name")}, 0, MaxNameLength});
        return r;
    }();
    return rules;
}

const UsableRows &UsableRows::runways()
{
    static const UsableRows rules = [] {
        UsableRows r;
        r.m_rules.push_back({Rule::Whole, {r.field("LocID")}, 1, MaxLocationId});
        r.m_rules.push_back({Rule::Whole, {r.field("runwaylength")}, 0, MaxRunwayLength});
        r.m_rules.push_back({Rule::Whole, {r.field("runwayheading")}, 0, MaxRunwayHeading});
        r.addCoordinates();
        for (const auto &[name, limit] : {std::pair{"Runwaylatreal", 90},
                                          {"Runwaylongreal", 180},
                                          {"Runwayviewlat", 90},
                                          {"Runwayviewlong", 180}})
            r.m_rules.push_back({Rule::Real, {r.field(name)}, 0, limit});
        return r;
    }();
    return rules;
}

int UsableRows::field(const char *name)
{
    m_fields.append(QLatin1String(name));
    return static_cast<int>(m_fields.size() - 1);
}

void UsableRows::addCoordinates()
{
    // The whole angle in hundredths of a minute stays within 90 and 180 degrees.
    const auto angle = [this](const char *letter, const char *letters, const char *degrees,
                              const char *minutes, const char *hundredths, qint64 maxDegrees) {
        m_rules.push_back({Rule::Hemisphere, {field(letter)}, 0, 0, letters});
        const int d = field(degrees);
        const int m = field(minutes);
        const int h = field(hundredths);
        m_rules.push_back({Rule::Whole, {d}, 0, maxDegrees});
        m_rules.push_back({Rule::Whole, {m}, 0, MaxMinutes});
        m_rules.push_back({Rule::Whole, {h}, 0, MaxHundredths});
        m_rules.push_back({Rule::Angle, {d, m, h}, 0, maxDegrees * 6000});
    };
    angle("latreagon", "NS", "latdegrees", "latminutes", "latseconds", MaxLatitudeDegrees);
    angle("longreagon", "WE", "longdegrees", "longminutes", "longseconds", MaxLongitudeDegrees);
    m_rules.push_back({Rule::Whole, {field("elevation")}, MinElevationFeet, MaxElevationFeet});
}

QString UsableRows::condition(const QString &table) const
{
    QStringList parts;
    for (const Rule &rule : m_rules)
        parts.append(ruleCondition(rule, table));
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QString UsableRows::ruleCondition(const Rule &rule, const QString &table) const
{
    const auto f = [&](size_t i) { return table + m_fields[rule.fields[i]]; };
    switch (rule.kind) {
    case Rule::Present:
        return f(0) + QStringLiteral(" IS NOT NULL");
    case Rule::Whole:
        return wholeIn(f(0), rule.low, rule.high);
    case Rule::Real:
        return realIn(f(0), rule.high);
    case Rule::Hemisphere:
        return QStringLiteral("%1 IN ('%2', '%3')")
            .arg(f(0), QLatin1StringView(rule.letters, 1), QLatin1StringView(rule.letters + 1, 1));
    case Rule::Angle:
        return QStringLiteral("(IFNULL(%1, 0) * 6000 + IFNULL(%2, 0) * 100 + IFNULL(%3, 0) <= %4)")
            .arg(f(0), f(1), f(2))
            .arg(rule.high);
    case Rule::Text:
        return QStringLiteral("length(IFNULL(%1, '')) <= %2").arg(f(0)).arg(rule.high);
    }
    return {};
}

QString UsableRows::damagedCondition() const
{
    // NOT on a check that comes out NULL counts the row as damaged too.
    return QStringLiteral("NOT IFNULL(%1, 0)").arg(condition(QString()));
}

RowVerdict UsableRows::check(std::span<sqlite3_value *const> values) const
{
    // As in SQL, one false term makes the whole condition false whatever the
    // terms SQLite alone could settle.
    RowVerdict verdict = RowVerdict::Usable;
    for (const Rule &rule : m_rules) {
        const RowVerdict term = ruleVerdict(rule, values);
        if (term == RowVerdict::Damaged)
            return term;
        if (term == RowVerdict::Unsure)
            verdict = term;
    }
    return verdict;
}

RowVerdict UsableRows::ruleVerdict(const Rule &rule, std::span<sqlite3_value *const> values)
{
    const auto field = [&](size_t i) { return values[static_cast<size_t>(rule.fields[i])]; };
    const auto type = [&](size_t i) { return sqlite3_value_type(field(i)); };
    const auto verdict = [](bool usable) {
        return usable ? RowVerdict::Usable : RowVerdict::Damaged;
    };
    const double low = static_cast<double>(rule.low);
    const double high = static_cast<double>(rule.high);
    switch (rule.kind) {
    case Rule::Present:
        return verdict(type(0) != SQLITE_NULL);
    case Rule::Whole:
        switch (type(0)) {
        case SQLITE_NULL:
            return RowVerdict::Usable;
        case SQLITE_INTEGER: {
            const qint64 value = sqlite3_value_int64(field(0));
            return verdict(rule.low <= value && value <= rule.high);
        }
        case SQLITE_FLOAT: {
            // A real equals its cast to a whole number only when it is one.
            const double value = sqlite3_value_double(field(0));
            return verdict(value == std::floor(value) && within(value, low, high));
        }
        default:
            return RowVerdict::Unsure;
        }
    case Rule::Real:
        switch (type(0)) {
        case SQLITE_NULL:
            return RowVerdict::Usable;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return verdict(within(sqlite3_value_double(field(0)), -high, high));
        default:
            return RowVerdict::Unsure;
        }
    case Rule::Hemisphere: {
        if (type(0) == SQLITE_NULL)
            return RowVerdict::Damaged;
        // Another text may still equal a letter under the field's collation.
        if (type(0) != SQLITE_TEXT)
            return RowVerdict::Unsure;
        const auto *text = sqlite3_value_text(field(0));
        const bool letter = sqlite3_value_bytes(field(0)) == 1 &&
                            (text[0] == rule.letters[0] || text[0] == rule.letters[1]);
        return letter ? RowVerdict::Usable : RowVerdict::Unsure;
    }
    case Rule::Angle: {
        double hundredths = 0;
        for (const auto &[index, scale] : {std::pair{size_t{0}, 6000.0}, {1, 100.0}, {2, 1.0}}) {
            const int kind = type(index);
            if (kind != SQLITE_NULL && kind != SQLITE_INTEGER && kind != SQLITE_FLOAT)
                return RowVerdict::Unsure;
            hundredths += sqlite3_value_double(field(index)) * scale;
        }
        return verdict(hundredths <= high);
    }
    case Rule::Text: {
        if (type(0) == SQLITE_NULL)
            return RowVerdict::Usable;
        // The length of a number or a blob is SQLite's to tell.
        if (type(0) != SQLITE_TEXT)
            return RowVerdict::Unsure;
        // No more bytes than the limit hold no more characters either.
        return verdict(sqlite3_value_bytes(field(0)) <= rule.high ||
                       characters(field(0)) <= rule.high);
    }
    }
    return RowVerdict::Unsure;
}
