#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Navoria and runs the hot keys end to end under a virtual X server (with
# openbox when it is installed): the stand-in simulator has the focus and xdotool
# presses the keys. Saves pictures of the main screen's Interactive page
# (main-screen-interactive.png), its "Short-cut Keys Access" frame
# (access-keys-frame.png) and the heading strip shown by Shift+F10 over the
# simulator's window (strip-over-simulator-keys.png).
# Usage: scripts/screenshot-hotkeys.sh [output folder]   (default: build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/screenshots}" && cd "${1:-$top/build/screenshots}" && pwd)
BUILD=${BUILD:-$top/build}
cmake -S "$top" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target test_hotkeys_endtoend -j"$(nproc)" >/dev/null

NAVORIA_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$BUILD/tests/test_hotkeys_endtoend" >/dev/null
echo "Wrote main-screen-interactive.png, access-keys-frame.png and strip-over-simulator-keys.png in $out"
