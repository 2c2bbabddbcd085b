#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and runs its search end to end under a virtual X server against
# the stand-in simulator (shown) and the shipped store. Saves pictures of the
# criteria panel (criteria-panel.png), the nearest twenty-five filled
# (nearest-list.png), the name search with results (name-search.png) and the
# where-am-I dialog over the simulator's window (where-am-i.png).
# With --manual first, the manual's small copies (data/help/search-*.png) are
# made from them too (needs ImageMagick).
# Usage: scripts/screenshot-search.sh [--manual] [output folder]   (default: build/screenshots)
set -euo pipefail
manual=0
if [ "${1:-}" = "--manual" ]; then manual=1; shift; fi
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_search_endtoend -j"$(nproc)" >/dev/null

NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/tests/test_search_endtoend" >/dev/null
echo "Wrote criteria-panel.png, nearest-list.png, name-search.png and where-am-i.png in $out"

if [ "$manual" = 1 ]; then
    help="$top/data/help"
    convert "$out/criteria-panel.png" -colors 96 "PNG8:$help/search-criteria.png"
    convert "$out/nearest-list.png" -colors 96 "PNG8:$help/search-nearest.png"
    convert "$out/name-search.png" -colors 96 "PNG8:$help/search-names.png"
    # The dialog and a little of the simulator's map around it.
    convert "$out/where-am-i.png" -crop 640x400+300+250 +repage -colors 96 "PNG8:$help/search-where.png"
    echo "Wrote the manual's search-*.png in $help"
fi
