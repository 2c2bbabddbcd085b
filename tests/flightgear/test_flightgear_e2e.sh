#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Navoria against a real FlightGear, end to end: starts FlightGear headless at
# Honolulu (PHNL) with nothing drawn, installs and starts the FlightGear bridge,
# and runs test_flightgear_endtoend, which connects Navoria's link control through
# the bridge, reads the position into the departure, turns the aircraft in the air
# with the autopilot heading, places it on a runway with DEPARTURE and takes off
# from there with Navoria's automatic takeoff; then (whatever that found) ends
# FlightGear (the link must say it is not working) and starts it again (the link
# must work again), then stops it with SIGSTOP for 30 s while Navoria writes on
# (the link must say it is not working within 10 s; the bridge's log tells how
# many writes it left waiting) and lets it go on (the link must work again).
# Prints the figures: FlightGear's start time and processor use, a link read
# through the bridge and how old the bridge's mirror may be, and the hang's.
#
#   tests/flightgear/test_flightgear_e2e.sh [build-folder]
#   tests/flightgear/test_flightgear_e2e.sh --comeback [build-folder]
#   tests/flightgear/test_flightgear_e2e.sh --approaches [build-folder] ["approachesLand:<name>" ...]
#   tests/flightgear/test_flightgear_e2e.sh --takeoffs [build-folder]
#
# Build first: cmake --build build --target test_flightgear_endtoend
# Not part of ctest or .ci/run: FlightGear is a 1.8 GB download. Without it the
# script says "skipped: FlightGear is not installed" and ends with 0.
# Everything runs in a private network namespace where possible, since
# FlightGear's property interface would otherwise be open to the network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# --approaches flies only the landing's approaches around Honolulu and Molokai
# (4 to 10 minutes each, each in a FlightGear of its own, started afresh in about
# a minute) and prints each one's figures and how many met the goal (8 of 10); the
# test functions named after the build folder ("approachesLand:PHMK from the west"
# as QtTest names an approach, landMeLandsAtTheDestination) are flown alone, in
# that order. --takeoffs flies only the takeoffs from ten runway ends at Honolulu,
# Molokai and Kahului (about two minutes each) and prints each one's distance from
# FlightGear's centre line and its lift-off. --comeback flies Navoria's "Fly me to
# the destination" while FlightGear is killed and started again (as
# run-flightgear.sh offers it: the test takes the offer) and then while it hangs
# (SIGSTOP for 30 s), one Navoria throughout (about 15 minutes).
mode=chain
if [ "${1:-}" = --approaches ] || [ "${1:-}" = --takeoffs ] || [ "${1:-}" = --comeback ]; then
    mode=${1#--}
    shift
fi
build=$(cd "${1:-$top/build}" && pwd)
[ $# -eq 0 ] || shift
approaches=("$@")
[ ${#approaches[@]} -gt 0 ] || approaches=(approachesLand)
# shellcheck source=scripts/lib/flightgear.sh
. "$top/scripts/lib/flightgear.sh"

if ! fg_installed; then
    echo "skipped: FlightGear is not installed (Debian package flightgear; scripts/run-flightgear.sh installs it)"
    exit 0
fi
bridge=$build/bin/fgbridge
program=$build/tests/test_flightgear_endtoend
module=$build/bin/FS6IPC.dll
for f in "$bridge" "$program" "$module"; do
    if [ ! -e "$f" ]; then
        echo "missing $f: build first with"
        echo "    cmake --build $build --target test_flightgear_endtoend"
        exit 2
    fi
done

if [ -z "${NAVORIA_FG_PRIVATE:-}" ]; then
    if fg_private_network_possible; then
        again=("$build")
        [ "$mode" = chain ] || again=("--$mode" "$build" "${approaches[@]}")
        NAVORIA_FG_PRIVATE=1 exec unshare -rn "$0" "${again[@]}"
    fi
    echo "warning: no private network namespace here (unshare -rn failed); FlightGear's"
    echo "property port is open to the network while the test runs"
    NAVORIA_FG_PRIVATE=0
fi
if [ "$NAVORIA_FG_PRIVATE" = 1 ]; then
    fg_loopback_up
    props_port=5401
    generic_port=5402
else
    # Shared with everything else on the machine: ports of our own.
    props_port=$((20000 + RANDOM % 20000))
    generic_port=$((props_port + 1))
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/navoria-fg-e2e.XXXXXX")
fg_group=
bridge_pid=
program_pid=
cleanup() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    if [ -n "$bridge_pid" ]; then
        kill "$bridge_pid" 2>/dev/null || true
        wait "$bridge_pid" 2>/dev/null || true
    fi
    if [ -n "$fg_group" ]; then
        kill -- -"$fg_group" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 -- -"$fg_group" 2>/dev/null || break; sleep 0.2; done
        kill -9 -- -"$fg_group" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export NAVORIA_REGISTRY=$work/registry.ini
export NAVORIA_SIM_LINK=fg-endtoend-$$
export NAVORIA_SIM_WINDOWS=$work/windows.socket
export QT_QPA_PLATFORM=offscreen
export DBUS_FATAL_WARNINGS=0
# A FlightGear home of the build's own: its navigation-data cache makes later
# starts faster, and the user's own settings stay out of the test.
export FG_HOME=$build/flightgear-home
mkdir -p "$FG_HOME"

folder=$work/simulator
"$bridge" --install "$folder" >/dev/null
cp "$module" "$folder/Modules/FS6IPC.dll"
mkdir -p "$work/data/Protocol" "$work/data/Systems"
"$folder/fltsim98.exe" --write-protocol "$work/data/Protocol/navoria.xml"
"$folder/fltsim98.exe" --write-autopilot "$work/data/Systems/navoria-autopilot.xml"

fg_options PHNL "$props_port" "$generic_port" navoria "$work/data" 1
# Starts FlightGear headless, waits until it is ready and starts its engine as
# run-flightgear.sh does; sets start_seconds and names FlightGear's process in
# fgfs.pid.
start_flightgear() {
    local started ready try
    started=$(date +%s.%N)
    for try in 1 2; do
        setsid xvfb-run -a -s '-screen 0 1024x768x24' "$FG_PROGRAM" "${FG_OPTIONS[@]}" \
            >"$work/fgfs.log" 2>&1 &
        fg_group=$!
        fg_wait_ready "$props_port" 300 "$fg_group" "$work/fgfs.log" && break
        echo "FlightGear did not become ready (try $try of 2); its log ends:"
        tail -5 "$work/fgfs.log"
        stop_flightgear
        if [ "$try" = 2 ]; then
            echo "FAIL: FlightGear could not be started"
            exit 1
        fi
    done
    ready=$(date +%s.%N)
    start_seconds=$(awk -v a="$started" -v b="$ready" 'BEGIN { printf "%.1f", b - a }')
    fg_find_process "$fg_group" >"$work/fgfs.pid" || true
    fg_start_engine "$props_port" || echo "note: the engine did not start"
}
stop_flightgear() {
    kill -- -"$fg_group" 2>/dev/null || true
    for _ in $(seq 1 50); do
        kill -0 -- -"$fg_group" 2>/dev/null || break
        sleep 0.2
    done
    kill -9 -- -"$fg_group" 2>/dev/null || true
    fg_group=
}

start_bridge() {
    "$folder/fltsim98.exe" --folder "$folder" --windows-endpoint "$NAVORIA_SIM_WINDOWS" \
        --fg-protocol "$work/data/Protocol/navoria.xml" --fg-props-port "$props_port" \
        --fg-generic-port "$generic_port" >>"$work/bridge.log" 2>&1 &
    bridge_pid=$!
}
stop_bridge() {
    kill "$bridge_pid" 2>/dev/null || true
    wait "$bridge_pid" 2>/dev/null || true
    bridge_pid=
}

status=0
export NAVORIA_FG_PROPS_PORT=$props_port
if [ "$mode" = approaches ]; then
    # Each approach (each data row of approachesLand, unless named) in a FlightGear
    # of its own: put back into the air after a landing in the same FlightGear, the
    # c172p stood at 68 to 180 degrees of bank a second later, most times. An
    # approach takes far longer than a test function may by default.
    export NAVORIA_FG_APPROACHES=1 QTEST_FUNCTION_TIMEOUT=7200000
    if [ "${approaches[*]}" = approachesLand ]; then
        mapfile -t approaches < <("$program" -datatags |
            sed -n 's/^TestFlightGearEndToEnd approachesLand /approachesLand:/p')
    fi
    for approach in "${approaches[@]}"; do
        echo "starting FlightGear at PHNL for $approach"
        start_flightgear
        start_bridge
        "$program" -maxwarnings 0 "$approach" 2>&1 | tee -a "$work/test.log" || status=1
        stop_bridge
        stop_flightgear
    done
    sed -n 's/.*figure: /  /p' "$work/test.log"
    flown=$(grep -c "figure: approach " "$work/test.log" || true)
    landed=$(grep -c "figure: approach .*: landed$" "$work/test.log" || true)
    echo "figure: $landed of $flown approaches touched down on the runway within 10 m of the" \
        "centre line under 300 ft/min and stopped on it"
    echo "the bridge's landings:"
    grep -E "landing|landed" "$work/bridge.log" || true
    [ "$status" -eq 0 ] || grep -v "does not support" "$work/bridge.log" | tail -30
    [ "$status" -eq 0 ] && [ "$flown" -gt 0 ] && [ $((landed * 10)) -ge $((flown * 8)) ]
    exit
fi

echo "starting FlightGear at PHNL (headless, nothing drawn)"
start_flightgear
first_start_seconds=$start_seconds
[ "$mode" = comeback ] || cpu=$(fg_cpu "$(cat "$work/fgfs.pid")" 20)

start_bridge

if [ "$mode" = comeback ]; then
    # One Navoria throughout; while it runs, FlightGear is started again whenever
    # the test takes the offer, as run-flightgear.sh does it.
    export NAVORIA_FG_STATE=$work
    echo "Navoria's test runs; its output: $work/test.log"
    QTEST_FUNCTION_TIMEOUT=3600000 "$program" -maxwarnings 0 \
        flyMeGoesOnAfterFlightGearEndsAndReturns flyMeGoesOnAfterFlightGearHangs \
        >"$work/test.log" 2>&1 &
    program_pid=$!
    fg_watch_restarts "$work" "$program_pid"
    wait "$program_pid" || status=1
    program_pid=
    grep -v "does not support" "$work/test.log"
    echo "figures (FlightGear $(fg_version), c172p):"
    echo "  FlightGear start until ready: $first_start_seconds s (again: $start_seconds s)"
    sed -n 's/.*figure: /  /p' "$work/test.log"
    echo "the bridge's log about FlightGear's coming and going:"
    grep -E "gone|there: the link|engine|property interface" "$work/bridge.log" | head -30 || true
    [ "$status" -eq 0 ] || grep -v "does not support" "$work/bridge.log" | tail -30
    exit "$status"
fi
if [ "$mode" = takeoffs ]; then
    export NAVORIA_FG_TAKEOFFS=1 QTEST_FUNCTION_TIMEOUT=7200000
    "$program" -maxwarnings 0 takeoffsKeepTheCentreLine allTakeoffsKeepTheCentreLine 2>&1 |
        tee "$work/test.log" || status=1
    sed -n 's/.*figure: /  /p' "$work/test.log"
    [ "$status" -eq 0 ] || grep -v "does not support" "$work/bridge.log" | tail -30
    exit "$status"
fi
"$program" linkReadsComeFromTheMirror positionReadsIntoTheDeparture \
    autopilotHeadingTurnsTheAircraft climbIsFlownAndTheAltitudeHeld pauseStopsTheAircraftInFlight \
    masterOffLeavesThePilotAlone departureFromTheAirPlacesTheAircraftOnTheRunway \
    takeoffLiftsOff 2>&1 | tee "$work/test.log" || status=1
# FlightGear's absence, return and hang are tried whatever the flying found.
echo "ending FlightGear; the link must say it is not working"
stop_flightgear
"$program" linkSaysNotWorkingWithoutFlightGear 2>&1 | tee -a "$work/test.log" || status=1
echo "starting FlightGear again; the link must work again"
start_flightgear
"$program" linkWorksAgainWhenFlightGearReturns 2>&1 | tee -a "$work/test.log" || status=1
echo "stopping FlightGear (SIGSTOP) for 30 s; the link must say it is not working, then work again"
stop_mark=$(wc -l <"$work/bridge.log")
NAVORIA_FG_PID=$(fg_find_process "$fg_group") "$program" stoppedFlightGearIsGoneAfterABoundedAge \
    2>&1 | tee -a "$work/test.log" || status=1
"$program" linkWorksAgainWhenFlightGearReturns 2>&1 | tee -a "$work/test.log" || status=1
# What the bridge did meanwhile: the writes it left unconfirmed are bounded.
tail -n +"$((stop_mark + 1))" "$work/bridge.log" | grep -v "does not support" >"$work/stopped.log" || true
unconfirmed=$(sed -n 's/.*ended with \([0-9]*\) written value.*/\1/p' "$work/stopped.log" |
    sort -n | tail -n 1)
reconnects=$(grep -c "has not answered" "$work/stopped.log" || true)
echo "figure: while FlightGear was stopped the bridge reconnected $reconnects times;" \
    "at most ${unconfirmed:-0} written values were left unconfirmed at once" |
    tee -a "$work/test.log"
grep -E "gone|not answered|unconfirmed|unread|there: the link" "$work/stopped.log" | head -20 || true

echo
echo "figures (FlightGear $(fg_version), c172p at PHNL):"
echo "  FlightGear start until scenery and flight model ready: $first_start_seconds s (again: $start_seconds s)"
echo "  FlightGear processor use, nothing drawn, 30 frames/s, on the ground: $cpu % of one core"
sed -n 's/.*figure: /  /p' "$work/test.log"
if [ "$status" -ne 0 ]; then
    echo "FAIL; the bridge's log ends:"
    grep -v "does not support" "$work/bridge.log" | tail -20
    exit 1
fi
echo "PASS"
