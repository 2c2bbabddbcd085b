#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The simulator stand-in's processor use while it idles at normal speed: installs
# it into a temporary folder with FS6IPC.dll, runs it headless, and reads its
# processor time from /proc before and after a measured stretch.
#   bench/simidle.sh [build folder] [seconds, default 10]
# Goal: under 5 % of one core.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-10}
program="$build/bin/fltsim98.exe"
[ -x "$program" ] || { echo "Build the simulator first: $program is missing" >&2; exit 1; }

work=$(mktemp -d)
sim=""
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export NAVORIA_REGISTRY="$work/registry.ini"
export XDG_RUNTIME_DIR="$work/run"
export NAVORIA_SIM_LINK="simidle-$$"
"$program" --install "$work/fs98" >/dev/null 2>&1
[ -f "$build/bin/FS6IPC.dll" ] && cp "$build/bin/FS6IPC.dll" "$work/fs98/Modules/"

QT_QPA_PLATFORM=offscreen "$work/fs98/fltsim98.exe" --folder "$work/fs98" \
    --windows-endpoint "$work/windows" 2>/dev/null &
sim=$!

# Processor time (user + system) in clock ticks; fields 14 and 15 of the stat
# line, counted after the command name, which may hold spaces.
ticks() { sed -e 's/^.*) //' "/proc/$sim/stat" | awk '{ print $12 + $13 }'; }

sleep 3 # start-up (scenery loading) is not idling
start_ticks=$(ticks)
start_time=$(date +%s.%N)
sleep "$seconds"
end_ticks=$(ticks)
end_time=$(date +%s.%N)

hz=$(getconf CLK_TCK)
awk -v t0="$start_ticks" -v t1="$end_ticks" -v s0="$start_time" -v s1="$end_time" -v hz="$hz" 'BEGIN {
    busy = (t1 - t0) / hz; wall = s1 - s0;
    printf "simulator idle: %.2f s of processor time in %.1f s = %.1f %% of one core (goal: under 5 %%)\n",
        busy, wall, 100 * busy / wall
}'
