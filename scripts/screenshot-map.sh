#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and flies the map's end-to-end test under a virtual X server,
# photographing the map of the flight while the aircraft flies the route
# (map-in-flight.png, a few seconds after map-in-flight-1.png).
# Usage: scripts/screenshot-map.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_map_endtoend -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" \
    xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$top/scripts/desktop-session.sh" "$BUILD/tests/test_map_endtoend" >/dev/null
echo "Wrote map-in-flight-1.png and map-in-flight.png in $out"
