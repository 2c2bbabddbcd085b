#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and runs its search end to end under a virtual X server against
# the stand-in simulator (shown) and the shipped store. Saves pictures of the
# criteria panel (criteria-panel.png), the nearest twenty-five filled
# (nearest-list.png), the name search with results (name-search.png) and the
# where-am-I dialog over the simulator's window (where-am-i.png).
# Usage: scripts/screenshot-search.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_search_endtoend -j"$(nproc)" >/dev/null

NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/tests/test_search_endtoend" >/dev/null
echo "Wrote criteria-panel.png, nearest-list.png, name-search.png and where-am-i.png in $out"
