#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Navoria and the stand-in into a temporary prefix with cmake --install,
# then starts the installed navoria twice for a new user under the X server in
# $DISPLAY. The first start must reach the main screen with the location store
# copied into the user's data folder; a second copy started beside it must bring
# it forward and end; an edit made to the store's copy must survive a later start.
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
shipped=$(find "$prefix/lib" -path '*/navoria/Locations.mdb' | head -n 1)
cmp -s "$copy" "$shipped" || session_fail "the copy differs from the shipped store"
echo "first start: main screen shown, store copied to $copy"

# A second start while the first runs brings the first forward and ends.
main=$(xdotool search --onlyvisible --name 'Main Screen-Flight Clearance' | head -n 1)
xdotool windowminimize --sync "$main"
timeout 30 "$prefix/bin/navoria" >"$work/second.log" 2>&1 || {
    cat "$work/second.log" >&2
    session_fail "the second copy did not end by itself"
}
for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'Main Screen-Flight Clearance' >/dev/null && break
    sleep 0.2
done
xdotool search --onlyvisible --name 'Main Screen-Flight Clearance' >/dev/null ||
    session_fail "the running copy did not come forward"
kill -0 "$navoria_pid" 2>/dev/null || session_fail "the running copy ended"
[ "$(pgrep -c -x -f "$prefix/bin/navoria")" -eq 1 ] || session_fail "two copies run"
session_stop
echo "second copy: brought the first forward and ended"

first="SELECT Name FROM Locations WHERE locid = (SELECT MIN(locid) FROM Locations)"
sqlite3 "$copy" "UPDATE Locations SET Name = 'Edited by the test' WHERE locid = (SELECT MIN(locid) FROM Locations)"
session_start "$prefix/bin/navoria"
session_stop
[ "$(sqlite3 "$copy" "$first")" = "Edited by the test" ] || session_fail "the edit to the copy was lost"
echo "second start: the edit to the copy kept"
