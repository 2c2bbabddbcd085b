#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and photographs the main screen under a virtual X server, after
# pressing Calculate: at its design size (main-screen.png) and enlarged to
# 1.6 times (main-screen-large.png).
# Usage: scripts/screenshot-main.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
mkdir -p "$out"
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target navoria navoria_data -j"$(nproc)" >/dev/null

xvfb-run -a -s '-screen 0 1024x768x24' bash -s "$BUILD/bin/navoria" "$out" <<'SHOT'
set -eu
"$1" & app=$!
id=""
for _ in $(seq 50); do
    id=$(xdotool search --name "Main Screen" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.2
done
[ -n "$id" ] || { echo "the main screen did not appear"; kill $app; exit 1; }
sleep 1
# Calculate is the first button of the side column.
xdotool mousemove --window "$id" 423 48 click 1
sleep 0.5
import -window "$id" "$2/main-screen.png"
xdotool windowsize "$id" 714 570
sleep 1
import -window "$id" "$2/main-screen-large.png"
kill $app
SHOT
echo "Wrote $out/main-screen.png and $out/main-screen-large.png"
