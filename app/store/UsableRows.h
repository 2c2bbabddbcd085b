// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ranges a row of Locations or Runways must keep to be used, written once
// and applied two ways: as a condition every lookup appends, run by SQLite, and
// as a check of a row read straight from SQLite, which the cache load runs in
// the program so that SQLite does not evaluate the condition on every row.

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

struct sqlite3_value;

enum class RowVerdict
{
    Usable,
    Damaged,
    // Only SQLite can tell: a text or a blob in a number field, a hemisphere
    // other than the two letters. The caller asks SQLite with the condition.
    Unsure
};

class UsableRows
{
public:
    static const UsableRows &locations();
    static const UsableRows &runways();

    // The condition over the fields named with the prefix table ("Locations."
    // in a join, or empty). Fixed text with nothing to bind.
    QString condition(const QString &table) const;

    // The fields check() reads, comma-separated, for a SELECT list.
    QString fields() const { return m_fields.join(QStringLiteral(", ")); }

    // How many fields check() reads, and where among them a field is.
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    int indexOf(const char *name) const
    {
        return static_cast<int>(m_fields.indexOf(QLatin1String(name)));
    }

    // The condition that holds for a damaged row, NULL counting as damaged.
    QString damagedCondition() const;

    // What the condition says of a row whose fields() are values, in order: the
    // same answer for every number, real or empty value, and Unsure for any other.
    RowVerdict check(std::span<sqlite3_value *const> values) const;

private:
    struct Rule
    {
        enum Kind
        {
            Present,    // not empty
            Whole,      // empty, or a whole number from low to high
            Real,       // empty, or a number from -high to high
            Hemisphere, // one of two letters
            Angle,      // degrees, minutes and hundredths at most high hundredths of a minute
            Text        // at most high characters, empty counting as none
        };
        Kind kind;
        std::vector<int> fields; // indexes into m_fields
        qint64 low = 0;
        qint64 high = 0;
        const char *letters = nullptr; // the two letters of a hemisphere
    };

    int field(const char *name);
    void addCoordinates();
    QString ruleCondition(const Rule &rule, const QString &table) const;
    static RowVerdict ruleVerdict(const Rule &rule, std::span<sqlite3_value *const> values);

    QStringList m_fields;
    std::vector<Rule> m_rules;
};
