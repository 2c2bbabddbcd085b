// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FlightGear's runways, read from its airport data (apt.dat, gzip-compressed or
// plain): every land runway of every airport still open, each end at its landing threshold
// (past a displaced threshold), along the runway towards the other end, with the
// airport's elevation. They fill a Scenery, so the bridge finds the runway ahead
// as the simulator finds it, on the very runways FlightGear's scenery is built from.

#include <QString>

#include <stop_token>

class Scenery;

namespace fg {

class FgAirports
{
public:
    // FlightGear's own airport data: $FG_ROOT/Airports/apt.dat.gz, or where Debian
    // installs it.
    static QString defaultFile();
    // Adds the runways of file to scenery; false with the reason in error when the
    // file cannot be read or holds no runway, or when stop is requested before the end.
    static bool read(const QString &file, Scenery &scenery, QString *error,
                     const std::stop_token &stop = {});
};

} // namespace fg
