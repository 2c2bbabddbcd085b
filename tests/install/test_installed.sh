#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Navoria and the stand-in into a temporary prefix with cmake --install,
# then starts the installed navoria twice for a new user under the X server in
# $DISPLAY. The first start must reach the main screen with the location store
# copied into the user's data folder; an edit made to that copy must survive the
# second start.
# Usage: test_installed.sh BUILD_FOLDER
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/navoria-session.sh"
build=$1
work=$(mktemp -d)
trap 'session_stop; rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/navoria" --version | grep -q '^Navoria ' || session_fail "navoria --version"
session_begin "$work" "$prefix/bin/navoria-standin"
copy=$XDG_DATA_HOME/navoria/Locations.mdb

session_start "$prefix/bin/navoria"
[ -f "$copy" ] || session_fail "no store copy in $XDG_DATA_HOME/navoria"
cmp -s "$copy" "$prefix/lib/navoria/Locations.mdb" || session_fail "the copy differs from the shipped store"
session_stop
echo "first start: main screen shown, store copied to $copy"

first="SELECT Name FROM Locations WHERE locid = (SELECT MIN(locid) FROM Locations)"
sqlite3 "$copy" "UPDATE Locations SET Name = 'Edited by the test' WHERE locid = (SELECT MIN(locid) FROM Locations)"
session_start "$prefix/bin/navoria"
session_stop
[ "$(sqlite3 "$copy" "$first")" = "Edited by the test" ] || session_fail "the edit to the copy was lost"
echo "second start: the edit to the copy kept"
