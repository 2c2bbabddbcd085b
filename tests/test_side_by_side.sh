#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The stand-in and the FlightGear bridge installed side by side for a new user,
# and Navoria started choosing each in turn under the X server in $DISPLAY:
#   --simulator standin     Navoria starts the stand-in and shows its main screen;
#   --simulator flightgear  Navoria starts the bridge, whose link says the
#                           simulator is not working (no FlightGear runs): Navoria
#                           says so and ends;
#   no option               the dialog asks, FlightGear (flown last) offered first;
#                           Down and Enter choose the stand-in, which Navoria flies.
# Neither install takes away the other's entry. Runs in a private network
# namespace where it can, so that the bridge's FlightGear ports are its own.
# Usage: test_side_by_side.sh BUILD_FOLDER
set -euo pipefail
if [ -z "${NAVORIA_SIDE_BY_SIDE_NS:-}" ] && unshare -rn true 2>/dev/null; then
    NAVORIA_SIDE_BY_SIDE_NS=1 exec unshare -rn "$0" "$@"
fi
if [ -n "${NAVORIA_SIDE_BY_SIDE_NS:-}" ]; then
    ip link set lo up 2>/dev/null || true
fi
# shellcheck source=scripts/lib/navoria-session.sh
source "$(dirname "$0")/../scripts/lib/navoria-session.sh"
bin=$1/bin
work=$(mktemp -d)
bridge=$work/flightgear/fltsim98.exe
stop_all() {
    session_stop
    # The bridge Navoria started outlives it, as a simulator does.
    pkill -f "$bridge" 2>/dev/null || true
    rm -rf "$work"
}
trap stop_all EXIT

# The lines the installs write (the registry file is $work/registry.ini).
entry() {
    printf '"%s"="%s/fltsim98.exe,1"' "$1" "$2"
}
session_begin "$work" "$bin/fltsim98.exe"
"$bin/fgbridge" --install "$work/flightgear" >/dev/null 2>&1
grep -qxF "$(entry standin "$work/simulator")" "$NAVORIA_REGISTRY" ||
    session_fail "the bridge's install took away the stand-in's entry"
grep -qxF "$(entry flightgear "$work/flightgear")" "$NAVORIA_REGISTRY" ||
    session_fail "no entry of the bridge's own"

# Waits (seconds at most) for a visible window whose title matches; prints its id.
visible_window() {
    for _ in $(seq $(($2 * 2))); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.5
    done
    return 1
}

session_start "$bin/navoria" --simulator standin
pgrep -f "$work/simulator/fltsim98.exe" >/dev/null || session_fail "the stand-in is not running"
pgrep -f "$bridge" >/dev/null && session_fail "the bridge was started for the stand-in"
session_stop
echo "--simulator standin: the stand-in started, main screen shown"

"$bin/navoria" --simulator flightgear >"$work/navoria.log" 2>&1 &
navoria_pid=$!
# Navoria waits a minute for the link before it says that it does not work.
box=$(visible_window "Error Occurred" 150) || {
    cat "$work/navoria.log" >&2
    session_fail "Navoria did not say that FlightGear's link does not work"
}
pgrep -f "$bridge" >/dev/null || session_fail "the bridge was not started"
[ -f "$work/flightgear/Modules/FS6IPC.dll" ] || session_fail "no module in the bridge's folder"
grep -q "the link is served" "$work/flightgear/fltsim98.log" &&
    session_fail "the bridge served a link without FlightGear"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
for _ in $(seq 50); do kill -0 "$navoria_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$navoria_pid" 2>/dev/null && session_fail "Navoria did not end after saying so"
wait "$navoria_pid" && session_fail "Navoria ended as if all went well"
navoria_pid=
pkill -f "$bridge" || true
echo "--simulator flightgear: the bridge started, Navoria said its link does not work and ended"

"$bin/navoria" >"$work/navoria.log" 2>&1 &
navoria_pid=$!
dialog=$(visible_window "Choose the Simulator" 60) || {
    cat "$work/navoria.log" >&2
    session_fail "Navoria did not ask which simulator to fly"
}
# The one flown last is offered first: Down moves to the stand-in.
xdotool windowactivate --sync "$dialog" key --clearmodifiers Down Return
visible_window 'Main Screen-Flight Clearance' 90 >/dev/null || {
    cat "$work/navoria.log" >&2
    session_fail "the main screen did not show after choosing the stand-in"
}
pgrep -f "$work/simulator/fltsim98.exe" >/dev/null || session_fail "the stand-in is not running"
pgrep -f "$bridge" >/dev/null && session_fail "the bridge was started though the stand-in was chosen"
grep -qxF '"simulator"="standin"' "$NAVORIA_REGISTRY" || session_fail "the choice was not kept"
session_stop
echo "asked: FlightGear offered first, the stand-in chosen with the keys and flown"
