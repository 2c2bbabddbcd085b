// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a built world into a new location store file, compacted, so the same
// rows always give the same bytes.

#include "WorldBuilder.h"

#include <QString>

// Replaces the file at path with a store holding the world's rows and
// Highestlocid set to the highest id. Returns false and fills error on failure,
// leaving any earlier file at path untouched.
bool writeWorld(const QString &path, const WorldDatabase &world, QString *error);
