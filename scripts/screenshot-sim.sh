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
    sleep 3
    # Put the control-tower viewpoint ahead of the aircraft, as Navoria does for
    # a fly-past, through the comms library.
    if command -v python3 >/dev/null && [ -f "$4" ]; then
        python3 - "$4" <<"PY" || echo "could not place the tower viewpoint" >&2
import ctypes, sys
link = ctypes.CDLL(sys.argv[1])
raw = ctypes.c_int64()
link.readxbytes(8, 0x560, ctypes.byref(raw)); latitude = raw.value * 90 / (10001750 * 2**32)
link.readxbytes(8, 0x568, ctypes.byref(raw)); longitude = raw.value * 90 / 2**62
tower_lat = int((latitude + 0.03) * 7283052089) & (2**48 - 1)
tower_lon = int(((longitude + 0.04) % 360) / 360 * 2**48)
link.writexbytes(6, 0xD52, ctypes.byref(ctypes.c_uint64(tower_lat)))
link.writexbytes(6, 0xD5A, ctypes.byref(ctypes.c_uint64(tower_lon)))
link.writexbytes(4, 0xD62, ctypes.byref(ctypes.c_int32(int(900 * 19975))))
PY
    fi
    # Let it fly a few seconds more so the map and read-out show motion.
    sleep 3
    import -window root "$3"
    kill "$sim"
    wait "$sim" 2>/dev/null || true
' screenshot "$work/fs98" "$work" "$output" "$build/bin/libvanelink.so"
echo "Saved $output"
