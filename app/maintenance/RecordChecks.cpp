// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordChecks.h"

#include "store/StoreLimits.h"

#include <QRegularExpression>

namespace {

// The first fault of a list of checks, each a field with its range.
struct Check
{
    // Worked out while the list is built, before firstFault() looks at any entry, so a condition
    // must be harmless to evaluate even when an earlier one fails.
    bool passes;
    const char *field;
    QString range;
};

// The order of the list decides which fault the user reads: the first failing check gives the
// sentence and the later ones are not reported.
std::optional<QString> firstFault(std::initializer_list<Check> checks)
{
    for (const Check &check : checks) {
        if (!check.passes)
            return QStringLiteral("The %1 must be %2.")
                .arg(QLatin1String(check.field), check.range);
    }
    return std::nullopt;
}

QString wholeRange(int low, int high)
{
    return QStringLiteral("a whole number from %1 to %2").arg(low).arg(high);
}

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool optionalWithin(const std::optional<int> &value, int low, int high)
{
    // A value left out passes; only one that is present must lie in the range, both ends included.
    return !value || within(*value, low, high);
}

// The checks of one angle: its letter, its three parts and the whole of it.
struct Axis
{
    const char *letterField, *degreesField, *minutesField, *hundredthsField, *wholeField;
    QString positive, negative;
    int maxDegrees;
};

const Axis Latitude{"latitude letter",     "latitude degrees", "latitude minutes",
                    "latitude hundredths", "latitude",         QStringLiteral("N"),
                    QStringLiteral("S"),   MaxLatitudeDegrees};
const Axis Longitude{"longitude letter",     "longitude degrees", "longitude minutes",
                     "longitude hundredths", "longitude",         QStringLiteral("E"),
                     QStringLiteral("W"),    MaxLongitudeDegrees};

// The letter must match exactly, so an empty or small one is a fault. The last check covers the
// angle as a whole: with a maximum of 90, 90 degrees 0.00 minutes passes, but 90 degrees 0.01 does
// not, though each part is in its own range.
std::optional<QString> coordinateFault(const MinuteCoordinate &c, const Axis &axis)
{
    return firstFault({
        {c.letter == axis.positive || c.letter == axis.negative, axis.letterField,
         QStringLiteral("%1 or %2").arg(axis.positive, axis.negative)},
        {within(c.degrees, 0, axis.maxDegrees), axis.degreesField, wholeRange(0, axis.maxDegrees)},
        {within(c.minutes, 0, MaxMinutes), axis.minutesField, wholeRange(0, MaxMinutes)},
        {within(c.hundredths, 0, MaxHundredths), axis.hundredthsField,
         wholeRange(0, MaxHundredths) + QStringLiteral(" (hundredths of a minute)")},
        {c.degrees < axis.maxDegrees || (c.minutes == 0 && c.hundredths == 0), axis.wholeField,
         QStringLiteral("at most %1 degrees").arg(axis.maxDegrees)},
    });
}

QString frequencyForm(int decimals)
{
    return QStringLiteral("three digits, a point and up to %1 more (such as %2)")
        .arg(decimals)
        .arg(decimals == IlsDecimals ? QStringLiteral("110.30") : QStringLiteral("118.500"));
}

} // namespace

// Callers must tell two results apart: an empty string inside the optional means no frequency was
// given and is valid, while an empty optional means the text was refused.
std::optional<QString> storedFrequency(const QString &typed, int decimals)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    static const QRegularExpression form(QStringLiteral("^(\\d{3})(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch parts = form.match(text);
    // Too many decimals are refused rather than cut, so with three allowed "118.5000" gives
    // nothing.
    if (!parts.hasMatch() || parts.captured(2).size() > decimals)
        return std::nullopt;
    // The point is added even when none was typed: with three decimals "118" and "118." both
    // become "118.000", and "118.5" becomes "118.500".
    return parts.captured(1) + QLatin1Char('.') +
           parts.captured(2).leftJustified(decimals, QLatin1Char('0'));
}

// Goes through the row in steps and returns at the first fault: text lengths, latitude, longitude,
// then elevation and tower frequency. An empty area or name passes here, since only the upper
// length is tested.
std::optional<QString> locationFault(const locationrecord &row)
{
    if (auto fault = firstFault({
            {row.area.size() <= MaxAreaLength, "area",
             QStringLiteral("at most %1 characters long").arg(MaxAreaLength)},
            {row.Name.size() <= MaxNameLength, "name",
             QStringLiteral("at most %1 characters long").arg(MaxNameLength)},
        }))
        return fault;
    if (auto fault = coordinateFault(row.latitude, Latitude))
        return fault;
    if (auto fault = coordinateFault(row.longitude, Longitude))
        return fault;
    return firstFault({
        {optionalWithin(row.elevation, MinElevationFeet, MaxElevationFeet), "elevation",
         wholeRange(MinElevationFeet, MaxElevationFeet) + QStringLiteral(" feet")},
        {storedFrequency(row.controltower, TowerDecimals).has_value(), "control tower frequency",
         frequencyForm(TowerDecimals)},
    });
}

std::optional<QString> runwayFault(const runwayrecord &row)
{
    // An empty ILS frequency and an absent length or heading pass, so a runway row with none of
    // them has no fault.
    return firstFault({
        {optionalWithin(row.runwaylength, 0, MaxRunwayLength), "runway length",
         wholeRange(0, MaxRunwayLength)},
        {optionalWithin(row.runwayheading, 0, MaxRunwayHeading), "runway heading",
         wholeRange(0, MaxRunwayHeading) + QStringLiteral(" degrees")},
        {storedFrequency(row.runwayils, IlsDecimals).has_value(), "runway ILS frequency",
         frequencyForm(IlsDecimals)},
    });
}
