// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ranges a row of Locations or Runways must keep to be used, written once
// and applied two ways: as a condition every lookup appends, run by SQLite, and
// as a check of a row read straight from SQLite, which the cache load runs in
// the program so that SQLite does not evaluate the condition on every row.

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3_stmt;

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

    // What the condition says of the row at the statement's current step, whose
    // fields() start at column first: the same answer for every number, real or
    // empty value, and Unsure for any other.
    RowVerdict check(sqlite3_stmt *statement, int first) const;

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
        QString letters{};
    };

    int field(const char *name);
    void addCoordinates();
    QString ruleCondition(const Rule &rule, const QString &table) const;
    RowVerdict ruleVerdict(const Rule &rule, sqlite3_stmt *statement, int first) const;

    QStringList m_fields;
    std::vector<Rule> m_rules;
};
