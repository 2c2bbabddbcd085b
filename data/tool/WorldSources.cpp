// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorldSources.h"

#include "RecordRules.h"

#include <QByteArrayList>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// apt.dat row codes.
constexpr int LandAirport = 1;
constexpr int SeaplaneBase = 16;
constexpr int Heliport = 17;
constexpr int LandRunway = 100;
constexpr int Helipad = 102;
constexpr int TowerFrequency = 54;
// This row ends the reading in readAptDat, so whatever stands after it is not looked at.
constexpr int EndOfFile = 99;

// nav.dat row codes.
constexpr int NdbRow = 2;
constexpr int VorRow = 3;
constexpr int IlsRow = 4;
constexpr int LocalizerRow = 5;

// simplified() trims the line and folds each run of blanks into one space, so padding never makes
// empty fields and a column keeps its index however the file is aligned. Field 0 is the row code.
QByteArrayList fieldsOf(const QByteArray &line)
{
    return line.simplified().split(' ');
}

// The code must start in the first column and be followed by a blank or the line's end: "100 30"
// gives 100, "100a" and an empty line give -1. The limit of five digits keeps toInt from
// overflowing.
int rowCode(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) >= '0' && line.at(end) <= '9')
        ++end;
    if (end == 0 || end > 5 ||
        (end < line.size() && line.at(end) != ' ' && line.at(end) != '\t' && line.at(end) != '\r' &&
         line.at(end) != '\n'))
        return -1;
    return line.left(end).toInt();
}

// Too short a row and an unreadable field both give an empty result, so callers can ask for a
// column without checking the row's length first.
std::optional<double> number(const QByteArrayList &fields, int index)
{
    if (index >= fields.size())
        return std::nullopt;
    bool ok = false;
    const double value = fields.at(index).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The latitude is at index and the longitude in the field after it. Exactly 90 and 180 degrees are
// still accepted; beyond them the whole point is refused.
std::optional<GeoPoint> pointAt(const QByteArrayList &fields, int index)
{
    const auto latitude = number(fields, index);
    const auto longitude = number(fields, index + 1);
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return GeoPoint{*latitude, *longitude};
}

// Names contain spaces, so the remaining fields are joined again, with single spaces because
// fieldsOf folded the others. A first index past the end gives an empty text.
QString textFrom(const QByteArrayList &fields, int first)
{
    return QString::fromLatin1(fields.mid(first).join(' '));
}

// The ends are described by two equal groups nine fields apart: designators at 8 and 17, positions
// from 9 and 18. A row cut short fails the second pointAt, which needs field 19, so the at() calls
// below stay in range.
std::optional<AptRunway> landRunway(const QByteArrayList &fields)
{
    const auto surface = number(fields, 2);
    const auto first = pointAt(fields, 9);
    const auto second = pointAt(fields, 18);
    if (!surface || !first || !second || fields.size() < 19)
        return std::nullopt;
    AptRunway runway;
    runway.surface = int(*surface);
    runway.ends[0] = {QString::fromLatin1(fields.at(8)), *first};
    runway.ends[1] = {QString::fromLatin1(fields.at(17)), *second};
    return runway;
}

// Asking for the surface at field 7 also proves that the row is long enough for the designator at
// field 1.
std::optional<AptHelipad> helipad(const QByteArrayList &fields)
{
    const auto position = pointAt(fields, 2);
    const auto orientation = number(fields, 4);
    const auto length = number(fields, 5);
    const auto surface = number(fields, 7);
    if (!position || !orientation || !length || !surface)
        return std::nullopt;
    return AptHelipad{
        {QString::fromLatin1(fields.at(1)), *position}, *orientation, *length, int(*surface)};
}

// Files the airport gathered so far, if it has a land runway; one with helipads alone is dropped.
// When a code occurs twice the first airport stays. The reset happens in every case, so later rows
// cannot be added to an airport already closed.
void keepAirport(QHash<QString, AptAirport> &airports, std::optional<AptAirport> &current)
{
    if (current && !current->runways.isEmpty() && !airports.contains(current->ident))
        airports.insert(current->ident, *current);
    current.reset();
}

// A failure and an empty list both return an empty array; only the text in error tells them apart.
// On success error is left untouched, so a message from an earlier call survives.
QJsonArray jsonArray(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isArray()) {
        *error = QStringLiteral("%1 is not a JSON list: %2").arg(path, parseError.errorString());
        return {};
    }
    return document.array();
}

// If a code is repeated, the later entry's name replaces the earlier one.
QHash<QString, QString> namesByCode(const QJsonArray &list)
{
    QHash<QString, QString> names;
    for (const QJsonValue &entry : list) {
        const QJsonObject object = entry.toObject();
        names.insert(object.value(QLatin1String("code")).toString(),
                     object.value(QLatin1String("name")).toString());
    }
    return names;
}

// Accepts a JSON number or a text holding one, so 51.5 and "51.5" read alike. A missing key or a
// null becomes an empty text, which does not parse and gives no value.
std::optional<double> jsonNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

} // namespace

// Rows belong to the last airport header above them, so the file is read in one pass with current
// as the airport being gathered. It is filed only when the next header, the end row or the end of
// the input closes it.
QHash<QString, AptAirport> readAptDat(QIODevice &input)
{
    QHash<QString, AptAirport> airports;
    std::optional<AptAirport> current;
    while (!input.atEnd()) {
        const QByteArray line = input.readLine();
        const int code = rowCode(line);
        if (code == LandAirport || code == SeaplaneBase || code == Heliport) {
            // The previous airport has to be closed before current is overwritten. This happens
            // even if the new header is too short; current is then empty and the rows below it are
            // skipped up to the next header.
            keepAirport(airports, current);
            const QByteArrayList fields = fieldsOf(line);
            if (fields.size() >= 5) {
                current = AptAirport{};
                current->ident = QString::fromLatin1(fields.at(4));
                current->name = textFrom(fields, 5);
                current->elevationFeet = int(number(fields, 1).value_or(0));
            }
        } else if (code == EndOfFile) {
            break;
        } else if (!current) {
            continue;
        } else if (code == LandRunway) {
            if (const auto runway = landRunway(fieldsOf(line)))
                current->runways.append(*runway);
        } else if (code == Helipad) {
            if (const auto pad = helipad(fieldsOf(line)))
                current->helipads.append(*pad);
        } else if (code == TowerFrequency && !current->towerCode) {
            // An unreadable frequency leaves towerCode empty, so the next tower row gets its turn;
            // after the first readable one the others are ignored.
            if (const auto frequency = number(fieldsOf(line), 1))
                current->towerCode = int(*frequency);
        }
    }
    // Closes the last airport, which has no header after it.
    keepAirport(airports, current);
    return airports;
}

// A row with a missing or unreadable field is skipped on its own and the reading goes on. The
// result keeps the order of the file.
QList<Navaid> readNavDat(QIODevice &input)
{
    QList<Navaid> navaids;
    while (!input.atEnd()) {
        const QByteArray line = input.readLine();
        const int code = rowCode(line);
        if (code != NdbRow && code != VorRow && code != IlsRow && code != LocalizerRow)
            continue;
        const QByteArrayList fields = fieldsOf(line);
        const auto position = pointAt(fields, 1);
        const auto elevation = number(fields, 3);
        const auto frequency = number(fields, 4);
        if (!position || !elevation || !frequency || fields.size() < 9)
            continue;
        Navaid navaid;
        navaid.position = *position;
        navaid.elevationFeet = int(*elevation);
        navaid.frequencyCode = int(*frequency);
        navaid.ident = QString::fromLatin1(fields.at(7));
        if (code == NdbRow || code == VorRow) {
            navaid.kind = code == NdbRow ? NavaidKind::Ndb : NavaidKind::Vor;
            navaid.name = textFrom(fields, 8);
        } else {
            // A localizer has its airport and runway in fields 8 and 9, where the other kinds
            // begin their name, so it needs one field more.
            if (fields.size() < 10)
                continue;
            navaid.kind = NavaidKind::Localizer;
            navaid.airport = QString::fromLatin1(fields.at(8));
            navaid.runway = QString::fromLatin1(fields.at(9));
            navaid.name = textFrom(fields, 10);
        }
        navaids.append(navaid);
    }
    return navaids;
}

// All three files are tried before error is looked at, so with several failures the caller sees
// the last message. error must not be null.
std::optional<QList<ListedAirport>> readAirportList(const QString &folder, QString *error)
{
    // An empty error is the sign of success below, so text left by an earlier call has to go
    // first.
    error->clear();
    const QJsonArray airports = jsonArray(folder + QStringLiteral("/airports.json"), error);
    const QJsonArray countries = jsonArray(folder + QStringLiteral("/countries.json"), error);
    const QJsonArray regions = jsonArray(folder + QStringLiteral("/regions.json"), error);
    if (!error->isEmpty())
        return std::nullopt;
    const QHash<QString, QString> countryNames = namesByCode(countries);
    const QHash<QString, QString> regionNames = namesByCode(regions);

    QList<ListedAirport> list;
    for (const QJsonValue &entry : airports) {
        const QJsonObject object = entry.toObject();
        const QString type = object.value(QLatin1String("type")).toString();
        if (type != QLatin1String("large_airport") && type != QLatin1String("medium_airport"))
            continue;
        const auto latitude = jsonNumber(object, "latitude_deg");
        const auto longitude = jsonNumber(object, "longitude_deg");
        if (!latitude || !longitude)
            continue;
        ListedAirport airport;
        airport.ident = object.value(QLatin1String("ident")).toString();
        airport.gpsCode = object.value(QLatin1String("gps_code")).toString();
        airport.name = object.value(QLatin1String("name")).toString().simplified();
        const QString countryCode = object.value(QLatin1String("iso_country")).toString();
        const QString regionCode = object.value(QLatin1String("iso_region")).toString();
        // A code without an entry in the country or region list stands in for its own name.
        airport.country = countryNames.value(countryCode, countryCode);
        airport.region = regionPlaceName(regionNames.value(regionCode, regionCode));
        airport.town = object.value(QLatin1String("municipality")).toString().simplified();
        airport.position = {*latitude, *longitude};
        // Without a readable elevation the field stays unset rather than 0, which lets the builder
        // tell "unknown" from sea level.
        if (const auto elevation = jsonNumber(object, "elevation_ft"))
            airport.elevationFeet = int(std::lround(*elevation));
        airport.scheduledService =
            object.value(QLatin1String("scheduled_service")).toString() == QLatin1String("yes");
        list.append(airport);
    }
    return list;
}
