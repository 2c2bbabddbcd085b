#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of the simulator stand-in in flight: installs it into a
# temporary folder, starts it under a virtual X server at cruise with the
# autopilot on, and saves the screen as a PNG.
#   scripts/screenshot-sim.sh [build folder] [output.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
output=${2:-$build/screenshots/fltsim98.png}
program="$build/bin/fltsim98.exe"
[ -x "$program" ] || { echo "Build the simulator first: $program is missing" >&2; exit 1; }
for tool in xvfb-run import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")

# A private registry, runtime folder and sockets, so a running simulator or the
# user's own installation are not touched.
export NAVORIA_REGISTRY="$work/registry.ini"
export XDG_RUNTIME_DIR="$work/run"
export NAVORIA_SIM_LINK="screenshot-$$"
"$program" --install "$work/fs98" >/dev/null 2>&1
[ -f "$build/bin/FS6IPC.dll" ] && cp "$build/bin/FS6IPC.dll" "$work/fs98/Modules/"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1/fltsim98.exe" --folder "$1" --in-flight 5500 --windows-endpoint "$2/windows" 2>/dev/null &
    sim=$!
    # Let it fly a few seconds so the map and read-out show motion.
    sleep 6
    import -window root "$3"
    kill "$sim"
    wait "$sim" 2>/dev/null || true
' screenshot "$work/fs98" "$work" "$output"
echo "Saved $output"
