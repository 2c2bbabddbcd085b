#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the maintenance screen's end-to-end test under a virtual X server and
# saves pictures of the screen browsing an airport (maintenance-browsing.png), with
# its runway panel open (maintenance-runways.png) and adding a place at the aircraft's position
# (maintenance-adding.png).
# Usage: scripts/screenshot-maintenance.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_maintenance_endtoend -j"$(nproc)" >/dev/null

NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/tests/test_maintenance_endtoend" >/dev/null
echo "Wrote maintenance-browsing.png, maintenance-runways.png and maintenance-adding.png in $out"
