#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and flies the runway placement, the automatic takeoff and the
# tower views end to end against the stand-in under a virtual X server. Saves
# pictures of the aircraft placed on the runway (takeoff-placed.png), the
# climb-out (takeoff-climb-out.png) and the tower view on the stand-in's map with
# the tower dialog (tower-view.png).
# Usage: scripts/screenshot-takeoff.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_takeoff_endtoend navoria_sim fs6ipc vanelink navoria_data \
    -j"$(nproc)" >/dev/null

NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/tests/test_takeoff_endtoend" \
    departurePlacesTheAircraftOnTheRunway takeoffClimbsOutAndHandsOver \
    towerViewsLandWhereTheArithmeticSays >/dev/null
echo "Wrote takeoff-placed.png, takeoff-climb-out.png and tower-view.png in $out"
