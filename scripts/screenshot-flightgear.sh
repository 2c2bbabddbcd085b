#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Flies FlightGear with Navoria under a virtual X server, as scripts/run-flightgear.sh
# does for a new user (private home, registry and sockets), and saves a picture of
# Navoria's main screen beside the FlightGear bridge's window (flightgear.png).
# FlightGear itself runs headless: drawing its scene without a graphics card
# would take the machine. Usage: scripts/screenshot-flightgear.sh [output folder]
# (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
# shellcheck source=scripts/lib/flightgear.sh
. "$top/scripts/lib/flightgear.sh"
if ! fg_installed; then
    echo "FlightGear is not installed: scripts/run-flightgear.sh installs it" >&2
    exit 1
fi
if [ -z "${NAVORIA_FG_SCREEN:-}" ]; then
    cmake -S "$top" -B "$BUILD" >/dev/null
    cmake --build "$BUILD" --target navoria fgbridge_program fs6ipc vanelink navoria_data \
        -j"$(nproc)" >/dev/null
    NAVORIA_FG_SCREEN=1 exec xvfb-run -a -s '-screen 0 1280x800x24' \
        "$top/scripts/desktop-session.sh" "$0" "$out"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/navoria-fg-screen.XXXXXX")
# shellcheck source=scripts/lib/navoria-session.sh
. "$top/scripts/lib/navoria-session.sh"
session_begin "$work" "$BUILD/bin/fgbridge"
export NAVORIA_FLIGHTGEAR=$work/simulator FG_HOME=$BUILD/flightgear-home
mkdir -p "$FG_HOME"
run_pid=
finish() {
    if [ -n "$run_pid" ]; then
        kill "$run_pid" 2>/dev/null || true
        wait "$run_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

"$top/scripts/run-flightgear.sh" --no-build --headless >"$work/run.log" 2>&1 &
run_pid=$!
window() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -1
}
main=
for _ in $(seq 240); do
    main=$(window 'Main Screen-Flight Clearance')
    [ -n "$main" ] && break
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.5
done
if [ -z "$main" ]; then
    cat "$work/run.log" >&2
    session_fail "Navoria's main screen did not show"
fi
bridge=$(window 'Microsoft Flight Simulator 98')
[ -n "$bridge" ] || session_fail "the bridge's window did not show"
xdotool windowmove "$bridge" 0 30
xdotool windowmove "$main" 430 30
# Long enough for the bridge's read-out to settle.
sleep 6
import -window root -crop 880x412+0+0 +repage -colors 64 "PNG8:$out/flightgear.png"
echo "Wrote flightgear.png in $out"
