// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgAirports.h"

#include "GeoMath.h"
#include "Scenery.h"

#include <QByteArrayList>
#include <QFile>

#include <zlib.h>

#include <array>
#include <memory>

namespace fg {

namespace {

// Turns FlightGear's airport data into landing runways in a Scenery. One pass over the lines
// carries state from each airport line (its number, its elevation, whether its runways are wanted)
// to the runway lines that follow it, so the order of the lines matters. endOf checks each end of
// a runway line, and landingRunway then makes one runway per landing direction. Runways are added
// as they are read, so a stopped reading leaves the earlier ones in the Scenery.
constexpr double FeetPerMetre = 3.28084;
// The longest line of the data is far shorter.
constexpr int LineBytes = 4096;

// One end as its line gives it: the position, in degrees, is the runway's end itself, and
// displacedMetres is how far inward the landing threshold lies.
struct RunwayEnd
{
    QString designator;
    double latitude = 0;
    double longitude = 0;
    double displacedMetres = 0;
};

// A runway line: width, surface, shoulder, smoothness, lights, signs, then per
// end its designator, latitude, longitude, displaced threshold (m), blast pad,
// markings and approach lights.
constexpr int FirstEndField = 8;
// The second end starts at field 8 + 9 = 17, counting the row code as field 0, so a usable line
// has at least 21 fields.
constexpr int EndFields = 9;

// Gives nothing for a line that is too short, a field that is no number, a position off the globe
// or a negative displacement.
std::optional<RunwayEnd> endOf(const QByteArrayList &fields, int first)
{
    if (fields.size() < first + 4)
        return std::nullopt;
    bool latitudeOk = false;
    bool longitudeOk = false;
    bool displacedOk = false;
    RunwayEnd end{QString::fromLatin1(fields[first]), fields[first + 1].toDouble(&latitudeOk),
                  fields[first + 2].toDouble(&longitudeOk),
                  fields[first + 3].toDouble(&displacedOk)};
    if (!latitudeOk || !longitudeOk || !displacedOk || std::abs(end.latitude) > 90 ||
        std::abs(end.longitude) > 180 || end.displacedMetres < 0)
        return std::nullopt;
    return end;
}

// The end as a runway to land on: from its threshold, moved along the runway by
// the displacement, towards the far end.
SceneryRunway landingRunway(const RunwayEnd &end, const RunwayEnd &far, double elevationFeet)
{
    const GeoMath::Offset whole =
        GeoMath::offsetBetween(end.latitude, end.longitude, far.latitude, far.longitude);
    const double lengthFeet = whole.distance() * GeoMath::FeetPerNm;
    // The displaced part of the whole length: 300 m on a 10000 ft runway is 984 / 10000 = 0.098,
    // leaving about 9016 ft. The cap of 0.9 keeps a tenth of the runway however large the
    // displacement, and a length of 0 must not be divided by.
    const double share =
        lengthFeet > 0 ? std::min(end.displacedMetres * FeetPerMetre / lengthFeet, 0.9) : 0;
    SceneryRunway runway;
    runway.designator = end.designator;
    // Scaling the north and east parts by the same share keeps the threshold on the line between
    // the ends.
    const GeoMath::Point threshold = GeoMath::pointAt(
        end.latitude, end.longitude, {share * whole.northNm, share * whole.eastNm});
    runway.latitude = threshold.latitude;
    runway.longitude = threshold.longitude;
    runway.trueHeading = whole.bearing();
    // No magnetic variation is applied: this field holds the true heading as well.
    runway.magneticHeading = runway.trueHeading;
    runway.lengthFeet = lengthFeet * (1 - share);
    runway.elevationFeet = elevationFeet;
    // int() cuts towards zero, so 47.9 gives 47 and -33.9 gives -33. The degrees are those of the
    // runway's end, not of the moved threshold.
    runway.wholeLatitude = int(end.latitude);
    runway.wholeLongitude = int(end.longitude);
    return runway;
}

} // namespace

QString FgAirports::defaultFile()
{
    // An FG_ROOT that is set but empty counts as not set.
    const QString root = qEnvironmentVariableIsEmpty("FG_ROOT")
                             ? QStringLiteral("/usr/share/games/flightgear")
                             : qEnvironmentVariable("FG_ROOT");
    return root + QStringLiteral("/Airports/apt.dat.gz");
}

// error is written without a check, so it must not be null.
bool FgAirports::read(const QString &file, Scenery &scenery, QString *error,
                      const std::stop_token &stop)
{
    // gzread reads a plain file as it is.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen(QFile::encodeName(file), "rb"),
                                                        &gzclose);
    if (!in) {
        *error = QStringLiteral("cannot read FlightGear's airports from %1").arg(file);
        return false;
    }
    // zlib accepts a new buffer size only before the first read.
    gzbuffer(in.get(), 1 << 17);
    std::array<char, LineBytes> line{};
    int airport = 0;
    double elevationFeet = 0;
    bool land = false;
    int runways = 0;
    while (gzgets(in.get(), line.data(), LineBytes)) {
        if (stop.stop_requested()) {
            *error = QStringLiteral("the reading of FlightGear's airports was stopped");
            return false;
        }
        // Wraps the line buffer without copying it, so text is good only until the next gzgets
        // overwrites the buffer.
        const QByteArray text = QByteArray::fromRawData(line.data(), qstrlen(line.data()));
        // Airports (1), seaplane bases (16) and heliports (17) head their runways.
        // Closed airports carry "[X]" before their name.
        if (text.startsWith("1 ") || text.startsWith("16 ") || text.startsWith("17 ")) {
            // simplified() folds runs of blanks and drops the line's end, so the field numbers
            // hold however the columns are padded.
            const QByteArrayList fields = text.simplified().split(' ');
            // Seaplane bases and heliports turn land off, which skips their runway lines too. A
            // header without a sixth field counts as open, since value() gives an empty array
            // there.
            land = text.startsWith("1 ") && fields.value(5) != "[X]";
            ++airport;
            elevationFeet = fields.value(1).toDouble();
            continue;
        }
        if (!land || !text.startsWith("100 "))
            continue;
        const QByteArrayList fields = text.simplified().split(' ');
        const std::optional<RunwayEnd> one = endOf(fields, FirstEndField);
        const std::optional<RunwayEnd> other = endOf(fields, FirstEndField + EndFields);
        // Each direction needs the other end for its heading and length, so one bad end drops
        // both.
        if (!one || !other)
            continue;
        for (const auto &[end, far] : {std::pair{*one, *other}, std::pair{*other, *one}}) {
            SceneryRunway runway = landingRunway(end, far, elevationFeet);
            runway.locid = airport;
            scenery.addRunway(runway);
        }
        ++runways;
    }
    if (runways == 0) {
        *error = QStringLiteral("no runway in FlightGear's airports at %1").arg(file);
        return false;
    }
    return true;
}

} // namespace fg
