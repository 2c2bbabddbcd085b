#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and runs its start-up end to end under a virtual X server, for
# a new user: the stand-in simulator installed but not running. Saves pictures of
# the title screen above the simulator's window while Navoria waits for it
# (title-waiting.png), playing its animation (title-screen.png) and with its details
# while Navoria loads (title-details.png), the main screen after
# Calculate (main-screen.png) and enlarged (main-screen-large.png), and the heading strip over the simulator's window
# (strip-over-simulator.png).
# Usage: scripts/screenshot-startup.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_startup_endtoend navoria -j"$(nproc)" >/dev/null

NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1024x768x24' "$top/scripts/desktop-session.sh" "$BUILD/tests/test_startup_endtoend" >/dev/null
echo "Wrote title-waiting.png, title-screen.png, title-details.png, main-screen.png, main-screen-large.png and strip-over-simulator.png in $out"
