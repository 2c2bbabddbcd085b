// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FlightGear's generic protocol file for the bridge's feed. It carries the
// secret every packet must start with, so it is written readable by its owner
// only, and the bridge takes the secret only from a file that is its user's
// own and nobody else can read.

#include <QByteArray>
#include <QString>

#include <optional>

namespace fg::FgProtocolFile {

// Where the bridge of an installation looks for it, and where the scripts put it
// (FlightGear is started with --data=<folder>/FlightGear).
QString pathIn(const QString &installationFolder);

// Writes the file with a new secret; the marker written, or nothing with the
// reason in error.
std::optional<QByteArray> write(const QString &path, QString *error);

// The marker of the file at path, or nothing with the reason in error (missing,
// not this user's, readable by others, not a protocol file of the bridge).
std::optional<QByteArray> readMarker(const QString &path, QString *error);

} // namespace fg::FgProtocolFile
