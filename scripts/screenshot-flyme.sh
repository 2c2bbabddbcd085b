#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and flies a "Fly me to the destination" flight against the
# stand-in simulator under a virtual X server, photographing the main screen's
# heading options (heading-options.png) and the heading strip over the
# simulator's moving map while Navoria turns onto the course (flyme-1-turning.png)
# and cruises towards the destination (flyme-2-cruising.png, flyme-3-cruising.png).
# The heading options picture also goes into the manual (data/help).
# Usage: scripts/screenshot-flyme.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_flying_endtoend -j"$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" \
    xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$BUILD/tests/test_flying_endtoend" flyMeTurnsClimbsOrDescendsAndHoldsSpeed >/dev/null
cp "$out/heading-options.png" "$top/data/help/heading-options.png"
echo "Wrote heading-options.png, flyme-1-turning.png, flyme-2-cruising.png and flyme-3-cruising.png in $out"
